package basic;

public class Endless {
  public static int main() {
    String s = "a";
    String t = "b";
    int i = 0;
    while (s == t) {
      s = s + "x";
      i = i + 1;
    }
  }
}
