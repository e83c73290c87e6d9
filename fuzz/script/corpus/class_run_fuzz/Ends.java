package basic;

public class Ends {
  public static int main() {
    System.out.print("a", x);
    System.out.newLine();
    System.out.println("a", "b");
    System.out.println(42);
    System.out.println();
    System.out.Println("no");
    System();
    int v;
    v.f();
    System.out.flush();
    new File("created.txt", "w");
    System.out.println("not reached");
  }
}
