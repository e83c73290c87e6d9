package basic;

public class Files {
  public static int main() {
    File f = new File("out.txt", "w");
    f.writeString("a" + "b");
    f.writeString("c", "d");
    f.writeString(f);
    f.close();
    File bad = new File("missing/dir/x.txt", "w");
    bad.writeString("nothing");
    File odd = new File("odd.txt", "w,ccs=UTF-8");
    odd.writeString("nothing");
    String fake = "File";
    fake.writeString("boom");
    System.out.println("written");
  }
}
