package basic;

public class Operators {
  public static int main() {
    int a = 7;
    int b = 2;
    int sum = a + b;
    int diff = a - b;
    int prod = a * b;
    int quot = a / b;
    int chain = a + b * 2;
    String s = "x" + "y";
    s = s + "z" + s;
    System.out.println(sum + diff);
    System.out.println("sum " + sum + " diff " + diff + " prod " + prod + " quot " + quot);
    System.out.println("chain " + chain + " s " + s);
  }
}
