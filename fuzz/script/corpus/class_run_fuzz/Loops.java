package basic;

// Each comparison drives a while loop; if tests the truth of its operands.
public class Loops {
  public static int main() {
    int i = 0;
    int n = 5;
    while (i < n) {
      i = i + 1;
    }
    System.out.println("lt " + i);
    int j = 0;
    while (j <= n) {
      j = j + 1;
    }
    System.out.println("le " + j);
    int k = 0;
    while (n > k) {
      k = k + 2;
    }
    System.out.println("gt " + k);
    int m = 0;
    while (n >= m) {
      m = m + 3;
    }
    System.out.println("ge " + m);
    int p = 0;
    while (p != n) {
      p = p + 1;
    }
    System.out.println("ne " + p);
    int x = 0;
    int y = 0;
    while (x == y) {
      x = x + 1;
    }
    System.out.println("eq " + x);
    int outer = 0;
    int total = 0;
    int three = 3;
    while (outer < three) {
      outer = outer + 1;
      int inner = 0;
      while (inner < outer) {
        inner = inner + 1;
        total = total + 1;
      }
    }
    System.out.println("nested " + total);
    boolean flag = true;
    boolean off = false;
    int big = 256;
    int small = 1;
    String full = "a";
    if (flag) {
      System.out.println("flag");
      if (small) {
        System.out.println("nested if");
      }
    }
    if (off) {
      System.out.println("never off");
    }
    if (big) {
      System.out.println("never big");
    }
    if (full) {
      System.out.println("full");
    }
    if (small > big) {
      System.out.println("big decides");
    }
    while (flag) {
      flag = off;
    }
    System.out.println("end");
  }
}
