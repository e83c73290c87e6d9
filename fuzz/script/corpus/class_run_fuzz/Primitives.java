package basic;

// One variable of each primitive type, printed through println.
public class Primitives {
  public static int main() {
    int i = 7;
    long l = 9000000000;
    short s = 32767;
    byte b = 65;
    char c = 'z';
    float f = 1.5;
    double d = 0.1;
    boolean t = true;
    String text = "hello";
    s = s + 1;
    System.out.println("i=" + i);
    System.out.println("l=" + l);
    System.out.println("s=" + s);
    System.out.println("b=" + b);
    System.out.println("c=" + c);
    System.out.println("f=" + f);
    System.out.println("d=" + d);
    System.out.println("t=" + t);
    System.out.println("text=" + text);
  }
}
