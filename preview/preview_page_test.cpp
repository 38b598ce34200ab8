/*
 * Tests the preview page writer end to end by cutting each page back apart with the cached
 * template parts. SplitPage checks the fixed head, between and tail, parses the document's JSON
 * string back to bytes, and returns the pictures and song blocks as text. The cases cover
 * documents holding markup, embedded pictures, paths outside the folder, writing in pieces,
 * documents that are not XML, the security policy, both languages, the picture reader, page naming
 * and the song.
 */
#include "preview/preview_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "messages/message_table.h"
#include "messages/translate.h"
#include "preview/document_pictures.h"
#include "preview/page_parts.h"
#include "preview/page_text.h"

namespace {

const std::string kExamples = LQX_EXAMPLES_DIR;
constexpr Language kEnglish = Language::kEnglish;

// A file that cannot be opened gives an empty string rather than a failure.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The needle must already be lower case, since only the text is lowered. The search restarts one
// byte after each match, so overlapping matches all count.
size_t CountCaseless(std::string_view text, std::string_view needle) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  size_t count = 0;
  for (size_t at = lower.find(needle); at != std::string::npos; at = lower.find(needle, at + 1)) {
    ++count;
  }
  return count;
}

// Reads back the JSON string at text[at] as JSON.parse would (the writer's escapes only), and
// moves at past it.
std::string ParseJsonString(std::string_view text, size_t& at) {
  std::string out;
  EXPECT_EQ(text[at], '"');
  for (++at; at < text.size() && text[at] != '"'; ++at) {
    if (text[at] != '\\') {
      out += text[at];
      continue;
    }
    const char e = text[++at];
    if (e != 'u') {
      out += e;
      continue;
    }
    // The four hex digits after the u; at moves onto the last of them, and the loop's ++at steps
    // past it.
    const unsigned cp = std::stoul(std::string(text.substr(at + 1, 4)), nullptr, 16);
    at += 4;
    AppendUtf8(out, cp);
  }
  ++at;
  return out;
}

// The data blocks of a page: the document, the pictures' and the song's JSON text.
struct DataBlocks {
  std::string document;
  std::string pictures;
  std::string song;
};

DataBlocks SplitPage(const std::string& html, Language language = Language::kEnglish) {
  const PreviewPageParts parts = GetPreviewPageParts(language);
  EXPECT_TRUE(html.starts_with(parts.head));
  EXPECT_TRUE(html.ends_with(parts.tail));
  size_t at = parts.head.size();
  DataBlocks blocks;
  blocks.document = ParseJsonString(html, at);
  EXPECT_EQ(html.substr(at, parts.between.size()), parts.between);
  at += parts.between.size();
  const size_t song_end = html.size() - parts.tail.size();
  // The search runs back from the start of the tail, so the after_pictures text nearest the song
  // block marks where the pictures end.
  const size_t pictures_end = html.rfind(parts.after_pictures, song_end);
  EXPECT_NE(pictures_end, std::string::npos);
  blocks.pictures = html.substr(at, pictures_end - at);
  at = pictures_end + parts.after_pictures.size();
  blocks.song = html.substr(at, song_end - at);
  return blocks;
}

std::string Document(std::string_view images, std::string_view triggers = "",
                     std::string_view title = "t") {
  // The images, triggers and title go in as raw XML, so callers write any markup in names and
  // paths as entities.
  return "<SingerConfig><Title>" + std::string(title) +
         "</Title><Size>256,256</Size>"
         "<RootImageName>root</RootImageName><Images>" +
         std::string(images) + "</Images><Triggers>" + std::string(triggers) +
         "</Triggers><Mouths/></SingerConfig>";
}

// Fails the test if it is called: with embed off, the writer must not read any picture.
const PictureReader kNoPictures = [](const std::string&) -> std::optional<std::string> {
  ADD_FAILURE() << "no picture should be read";
  return std::nullopt;
};

TEST(PreviewPageTest, NothingInTheDocumentCanEndItsDataBlock) {
  // The attributes hold markup as entities and raw line separators, so the XML stays well-formed
  // while the decoded values carry script tags. The title holds real elements and a comment.
  const std::string hostile = Document(
      "<Image name=\"&lt;/script&gt;&lt;script&gt;alert(1)&lt;/script&gt;\" "
      "path=\"&lt;img src=x onerror=alert(1)&gt;/&lt;/SCRIPT &gt;.png\"/>",
      "<Trigger name=\"&lt;!--\" group=\"\xE2\x80\xA8\" preview=\"a\xE2\x80\xA9.png\"/>",
      // Well-formed XML can hold "</script>" and "<!--" as markup of its own.
      "x<script>alert(1)</script><!-- --><SCRIPT/>\xE2\x80\xA8");
  const PreviewPage page = MakePreviewPage(hostile, false, kNoPictures, kEnglish);
  // A page built from an empty document gives the count of script tags that the template itself
  // holds.
  const PreviewPage plain = MakePreviewPage(Document(""), false, kNoPictures, kEnglish);

  // The page holds exactly the script and comment openers of its own template, and no raw line
  // separator; the document reads back byte for byte.
  EXPECT_EQ(CountCaseless(page.html, "</script"), CountCaseless(plain.html, "</script"));
  EXPECT_EQ(CountCaseless(page.html, "<script"), CountCaseless(plain.html, "<script"));
  EXPECT_EQ(CountCaseless(page.html, "<!--"), 0u);
  EXPECT_EQ(page.html.find("\xE2\x80\xA8"), std::string::npos);
  EXPECT_EQ(page.html.find("\xE2\x80\xA9"), std::string::npos);
  EXPECT_EQ(SplitPage(page.html).document, hostile);
  EXPECT_EQ(page.warnings, std::vector<std::string>{});
}

TEST(PreviewPageTest, EmbedsEverySamplePictureOnceAsAPngDataUrl) {
  // The document is the expected file kept beside the sample, while its pictures are read from the
  // sample's folder.
  const std::string document = ReadFile(kExamples + "/sample.lqx.expected");
  std::vector<std::string> asked;
  const PictureReader reader = ReadPicturesBeside(kExamples + "/sample.lqx");
  const PreviewPage page = MakePreviewPage(
      document, true,
      [&](const std::string& path) {
        asked.push_back(path);
        return reader(path);
      },
      kEnglish);
  EXPECT_EQ(page.warnings, std::vector<std::string>{});
  // 15 layer files and 6 distinct previews, each read once.
  ASSERT_EQ(asked.size(), 21u);
  EXPECT_EQ(asked.front(), "sample/base.png");
  EXPECT_EQ(asked.back(), "sample/cheek_blush_p.png");

  const std::string pictures = SplitPage(page.html).pictures;
  EXPECT_TRUE(pictures.starts_with("{\"paths\":[\"sample/base.png\",\"sample/fore.png\","));
  // The first data entry names picture 0, and its base64 begins with that of the PNG signature.
  EXPECT_NE(pictures.find("],\"data\":[[0,\"data:image/png;base64,iVBORw0KGgo"), std::string::npos);
  EXPECT_TRUE(pictures.ends_with("\"]],\"problems\":[]}"));
  size_t data_urls = 0;
  for (size_t at = pictures.find("data:image/png;base64,"); at != std::string::npos;
       at = pictures.find("data:image/png;base64,", at + 1)) {
    ++data_urls;
  }
  EXPECT_EQ(data_urls, 21u);
  // Embedding adds no script closer, since neither base64 nor the data URL prefix holds a '<'.
  EXPECT_EQ(
      CountCaseless(page.html, "</script"),
      CountCaseless(MakePreviewPage(document, false, kNoPictures, kEnglish).html, "</script"));

  // Without embedding, the page lists the same pictures by their paths, without data.
  const std::string listed =
      SplitPage(MakePreviewPage(document, false, kNoPictures, kEnglish).html).pictures;
  EXPECT_TRUE(listed.starts_with("{\"paths\":[\"sample/base.png\",\"sample/fore.png\","));
  EXPECT_EQ(CountCaseless(listed, ".png\""), 21u);
  EXPECT_TRUE(listed.ends_with("\"sample/cheek_blush_p.png\"],\"data\":[],\"problems\":[]}"));
}

TEST(PreviewPageTest, PicturesThatCannotBeEmbeddedAreListedWithTheReason) {
  // Five images and two triggers name c/ok.png twice, c/gone.png twice and one empty path. The
  // expected list has four entries, so a repeat is listed once and the empty path not at all.
  const std::string document = Document(
      "<Image name=\"a\" path=\"c/ok.png\"/><Image name=\"b\" path=\"c/gone.png\"/>"
      "<Image name=\"c\" path=\"c/text.png\"/><Image name=\"g\" path=\"\"/>"
      "<Image name=\"h\" path=\"c/ok.png\"/>",
      "<Trigger name=\"x\" group=\"g\" preview=\"c/gone.png\"/>"
      "<Trigger name=\"y\" group=\"g\" preview=\"c/../d/ok_p.png\"/>");
  // The fake files are a PNG signature plus four bytes, a text file, and a bare signature;
  // c/gone.png is absent.
  const std::map<std::string, std::string> files = {
      {"c/ok.png", std::string("\x89PNG\r\n\x1a\nIHDR", 12)},
      {"c/text.png", "hello"},
      {"c/../d/ok_p.png", std::string("\x89PNG\r\n\x1a\n", 8)},
  };
  std::vector<std::string> asked;
  const PreviewPage page = MakePreviewPage(
      document, true,
      [&](const std::string& path) {
        asked.push_back(path);
        const auto found = files.find(path);
        return found == files.end() ? std::nullopt : std::optional<std::string>(found->second);
      },
      kEnglish);
  EXPECT_EQ(asked,
            (std::vector<std::string>{"c/ok.png", "c/gone.png", "c/text.png", "c/../d/ok_p.png"}));
  EXPECT_EQ(page.warnings, (std::vector<std::string>{"c/gone.png: cannot be read",
                                                     "c/text.png: not a PNG picture"}));
  // Data and problems name pictures by index: 0 and 3 are embedded, 1 and 2 are rejected. The
  // 12-byte file gives 16 base64 characters with no padding; the 8-byte file gives 12 characters
  // ending in one '='.
  EXPECT_EQ(SplitPage(page.html).pictures,
            "{\"paths\":[\"c/ok.png\",\"c/gone.png\",\"c/text.png\",\"c/../d/ok_p.png\"],"
            "\"data\":[[0,\"data:image/png;base64,iVBORw0KGgpJSERS\"],"
            "[3,\"data:image/png;base64,iVBORw0KGgo=\"]],"
            "\"problems\":[[1,\"c/gone.png: cannot be read\"],"
            "[2,\"c/text.png: not a PNG picture\"]]}");
}

// A document edited by hand names files outside its folder: neither page reads, embeds or loads
// them; both list them with the reason, and so do the warnings.
TEST(PreviewPageTest, PicturesOutsideTheDocumentsFolderStayOffThePage) {
  // There are six paths outside the folder: a climb with '..', a Unix absolute path, a drive path,
  // a network share written with '/', a climb written with '\', and a share written with '\'.
  const std::string document = Document(
      "<Image name=\"s\" path=\"../../secret/private.png\"/>"
      "<Image name=\"p\" path=\"/etc/passwd\"/><Image name=\"w\" path=\"C:/Windows/win.ini\"/>"
      "<Image name=\"h\" path=\"//host/share/a.png\"/><Image name=\"b\" "
      "path=\"a\\..\\..\\b.png\"/>",
      "<Trigger name=\"t\" group=\"g\" preview=\"\\\\host\\share\\p.png\"/>");
  // This reader gives a PNG for every path, so any path that got through would be embedded and
  // show up as data.
  const PictureReader reads_anything = [](const std::string&) -> std::optional<std::string> {
    return std::string("\x89PNG\r\n\x1a\n", 8);
  };
  const std::string up =
      "leaves the document's folder; the page shows only pictures in it or below it";
  const std::string absolute =
      "an absolute path; the page shows only pictures in the document's folder or below it";
  const std::string drive =
      "not a path relative to the document; the page shows only pictures in the document's "
      "folder or below it";
  const std::vector<std::string> warnings = {
      "../../secret/private.png: " + up, "/etc/passwd: " + absolute,
      "C:/Windows/win.ini: " + drive,    "//host/share/a.png: " + absolute,
      "a\\..\\..\\b.png: " + up,         "\\\\host\\share\\p.png: " + absolute,
  };
  // Both modes give the same warnings and problems; without embedding, kNoPictures also proves
  // that nothing is read.
  for (const bool embed : {true, false}) {
    const PreviewPage page =
        MakePreviewPage(document, embed, embed ? reads_anything : kNoPictures, kEnglish);
    EXPECT_EQ(page.warnings, warnings) << "embed " << embed;
    const std::string pictures = SplitPage(page.html).pictures;
    EXPECT_EQ(pictures.find("data:"), std::string::npos) << pictures;
    EXPECT_EQ(CountCaseless(pictures, "the page shows only"), warnings.size()) << pictures;
    EXPECT_TRUE(pictures.starts_with("{\"paths\":[\"../../secret/private.png\",")) << pictures;
    std::string problems = "\"problems\":[[0,\"";
    problems.append("../../secret/private.png: " + up)
        .append("\"],[1,\"/etc/passwd: ")
        .append(absolute)
        .append("\"],");
    EXPECT_NE(pictures.find(problems), std::string::npos) << pictures;
  }
}

// The page goes out in pieces: a long document whose characters straddle every piece boundary
// reads back whole, and a sink that stops taking makes the writer stop.
TEST(PreviewPageTest, ALongDocumentIsWrittenInPiecesAndReadsBackWhole) {
  // Each round adds 13 bytes: 'a', a 3-byte character, a 4-byte character, and the five bytes of
  // '&amp;'. At 300,000 bytes or more, the document spans more than four 64 KiB pieces.
  std::string title;
  while (title.size() < 300'000) title += "a\xE3\x81\x82\xF0\x9F\x98\x80&amp;";
  const std::string document = Document("<Image name=\"x\" path=\"x.png\"/>", "", title);
  std::vector<size_t> pieces;
  std::string written;
  WritePreviewPage(document, false, kNoPictures, kEnglish, [&](std::string_view piece) {
    pieces.push_back(piece.size());
    written.append(piece);
    return true;
  });
  EXPECT_GT(pieces.size(), 4u);
  EXPECT_EQ(written, MakePreviewPage(document, false, kNoPictures, kEnglish).html);
  EXPECT_EQ(SplitPage(written).document, document);

  size_t calls = 0;
  // The first write comes after the first document piece. Once it returns false, every later flush
  // does nothing and every loop stops.
  WritePreviewPage(document, false, kNoPictures, kEnglish, [&](std::string_view) {
    ++calls;
    return false;
  });
  EXPECT_EQ(calls, 1u);
}

TEST(PreviewPageTest, ADocumentThatIsNotXmlStillGetsItsPage) {
  // The Image element is never closed, so parsing fails at the closing SingerConfig tag.
  const std::string broken = "<SingerConfig><Images><Image path=\"a.png\"></SingerConfig>";
  // With embed on, the warning adds that no picture is embedded. Passing kNoPictures shows that
  // the failed parse leaves no picture to read.
  const PreviewPage page = MakePreviewPage(broken, true, kNoPictures, kEnglish);
  EXPECT_EQ(page.warnings, std::vector<std::string>{
                               "the document is not well-formed XML (line 1, column 43: "
                               "</SingerConfig> does not close the open element); no picture is "
                               "embedded"});
  EXPECT_EQ(SplitPage(page.html).document, broken);
}

TEST(PreviewPageTest, ThePageAllowsOnlyItsOwnScriptAndStyleAndLocalPictures) {
  const std::string html = MakePreviewPage(Document(""), false, kNoPictures, kEnglish).html;
  // The policy sits in a meta tag ahead of the style element; its text is cut at that tag's
  // closing '>'.
  const size_t csp = html.find("http-equiv=\"Content-Security-Policy\"");
  ASSERT_NE(csp, std::string::npos);
  EXPECT_LT(csp, html.find("<style>"));
  const std::string policy = html.substr(csp, html.find('>', csp) - csp);
  // The policy must shut out everything by default, allow the page's script and style only by
  // their SHA-256 hashes, take pictures only from files and data URLs, and allow no base URL.
  for (const char* part : {"default-src 'none'", "script-src 'sha256-", "style-src 'sha256-",
                           "img-src file: data:", "base-uri 'none'"}) {
    EXPECT_NE(policy.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(policy.find("unsafe"), std::string::npos);
  EXPECT_EQ(html.find('\r'), std::string::npos);
}

// The page speaks the user's language: its lang attribute, the words of its template and its
// table of words, and the problems the writer gives pictures; the document and the paths stay as
// they are. Every word the page asks for has a text in both catalogues, with its placeholders.
TEST(PreviewPageTest, EveryWordOfThePageIsInTheUsersLanguage) {
  // One picture cannot be read and one lies outside the folder, so the page gets one problem of
  // each kind.
  const std::string document =
      Document("<Image name=\"b\" path=\"c/gone.png\"/><Image name=\"s\" path=\"../s.png\"/>");
  const PictureReader reads_nothing = [](const std::string&) -> std::optional<std::string> {
    return std::nullopt;
  };
  const PreviewPage english = MakePreviewPage(document, true, reads_nothing, kEnglish);
  const PreviewPage japanese = MakePreviewPage(document, true, reads_nothing, Language::kJapanese);
  EXPECT_EQ(japanese.warnings, english.warnings);  // lqxgen translates them as its other lines
  EXPECT_TRUE(english.html.starts_with("<!DOCTYPE html>\n<html lang=\"en\">")) << english.html;
  EXPECT_TRUE(japanese.html.starts_with("<!DOCTYPE html>\n<html lang=\"ja\">"));
  // These are words from the template's HTML, plus one entry of the word table, which maps a msgid
  // to its text.
  for (const char* text : {"<h2>Choices</h2>", "<title>Preview</title>", "placeholder=\"k a i or",
                           "<li>Reading the document…</li>", "\"No problems found.\":\"No "}) {
    EXPECT_NE(english.html.find(text), std::string::npos) << text;
  }
  // The problems' texts are translated, while the paths inside them stay as written.
  const std::string problems =
      "\"problems\":[[0,\"c/gone.png: 読み込めません\"],[1,\"../s.png: "
      "ドキュメントのフォルダの外を指して";
  for (const std::string& text :
       {std::string("<h2>選択肢</h2>"), std::string("<title>プレビュー</title>"),
        std::string("placeholder=\"k a i または かい\""),
        std::string("<li>ドキュメントを読み込んでいます…</li>"),
        std::string("\"No problems found.\":\"問題は見付かりませんでした。\""), problems}) {
    EXPECT_NE(japanese.html.find(text), std::string::npos) << text;
  }
  EXPECT_EQ(japanese.html.find("<h2>Choices</h2>"), std::string::npos);
  EXPECT_EQ(SplitPage(japanese.html, Language::kJapanese).document, document);

  ASSERT_FALSE(PreviewPageWords().empty());
  // Every msgid in the word list needs an entry in both catalogues with the same placeholders.
  // Sorting first lets a translation use them in another order.
  for (const std::string_view msgid : PreviewPageWords()) {
    for (const Language language : {Language::kEnglish, Language::kJapanese}) {
      const auto table = MessageTable(language);
      const auto entry = std::find_if(table.begin(), table.end(),
                                      [&](const MessageEntry& e) { return e.msgid == msgid; });
      ASSERT_NE(entry, table.end()) << msgid << " is not in the catalogue";
      std::vector<std::string> expected = PlaceholderNames(msgid);
      std::vector<std::string> found = PlaceholderNames(entry->msgstr);
      std::sort(expected.begin(), expected.end());
      std::sort(found.begin(), found.end());
      EXPECT_EQ(found, expected) << msgid;
    }
  }
  // The messages the writer gives pictures are in both catalogues too.
  for (const char* path : {"/a.png", "C:a.png", "../a.png"}) {
    // Each of these paths draws a msgid, and its Japanese text must differ from the msgid itself.
    const std::string msgid = WhyPictureIsOutside(path).value_or("");
    EXPECT_NE(Translate(Language::kJapanese, msgid), msgid) << path;
  }
}

TEST(PreviewPageTest, ReadsPicturesBesideTheDocumentAndNamesThePage) {
  const PictureReader reader = ReadPicturesBeside(kExamples + "/sample.lqx");
  // A picture beside the sample reads as its bytes; a missing file and a folder both read as
  // nothing.
  EXPECT_EQ(reader("sample/base.png"), ReadFile(kExamples + "/sample/base.png"));
  EXPECT_EQ(reader("sample/missing.png"), std::nullopt);
  EXPECT_EQ(reader("sample"), std::nullopt);  // a folder

  const struct {
    std::string document;
    std::string page;
  } cases[] = {
      {"chara.lqx", "chara.preview.html"},
      {"/home/u/キャラ.lqx", "/home/u/キャラ.preview.html"},
      {"C:\\x\\chara.lqx", "C:\\x\\chara.preview.html"},
      {"notes.xml", "notes.xml.preview.html"},
      {"chara.LQX", "chara.LQX.preview.html"},
  };
  // Only the lower-case '.lqx' ending is replaced. Any other name, 'chara.LQX' included, keeps its
  // ending and gets '.preview.html' after it.
  for (const auto& c : cases) EXPECT_EQ(PreviewPagePathFor(c.document), c.page) << c.document;
}

}  // namespace

namespace {

// The song goes into its own data block: times to the microsecond (never a negative or NaN one,
// which JSON cannot hold), texts that cannot end the block, the sound by its path or embedded
// whole; a page without a song holds null.
TEST(PreviewPageTest, TheSongIsDataOfItsOwnBlock) {
  const std::string document = Document("");
  EXPECT_EQ(SplitPage(MakePreviewPage(document, false, kNoPictures, kEnglish).html).song, "null");

  PageSong song;
  // Times are rounded to the microsecond and written without trailing zeros. 1.25 becomes 1250000
  // µs, written as 1.25; 2.0000004 rounds to 2000000 µs, written as 2.
  song.track.changes = {{0, "-", ""}, {1.25, "a", "</script>"}, {2.0000004, "-", ""}};
  // A negative start and a NaN end are both written as 0, because NaN fails the seconds > 0 test.
  song.track.lyrics = {{1.25, 2, "<!--あ"}, {-0.5, std::nan(""), "x"}};
  song.sound_path = "songs/a song.wav";
  const DataBlocks blocks =
      SplitPage(MakePreviewPage(document, false, kNoPictures, kEnglish, &song).html);
  EXPECT_EQ(blocks.song,
            "{\"changes\":[[0,\"-\",\"\"],[1.25,\"a\",\"\\u003c/script>\"],[2,\"-\",\"\"]],"
            "\"lyrics\":[[1.25,2,\"\\u003c!--あ\"],[0,0,\"x\"]],"
            "\"sound\":{\"path\":\"songs/a song.wav\"}}");
  EXPECT_EQ(blocks.pictures, "{\"paths\":[],\"data\":[],\"problems\":[]}");

  // Embedded sound: its base64 in one piece however the page is cut, here past a piece's size.
  const std::string bytes(100'001, '\x7f');
  // 100,001 bytes is more than one 48 KiB base64 chunk and one 64 KiB page piece. 48 KiB is a
  // multiple of three, so the chunks' base64 joins up with padding only at the very end.
  song.sound_path.clear();
  song.sound_bytes = bytes;
  song.media_type = "audio/ogg";
  std::string written;
  WritePreviewPage(
      document, false, kNoPictures, kEnglish,
      [&](std::string_view piece) {
        written.append(piece);
        return true;
      },
      &song);
  std::string expected = "\"sound\":{\"data\":\"data:audio/ogg;base64,";
  AppendBase64(expected, bytes);
  // The song block must end with the whole sound in base64, the same as encoding all the bytes in
  // one call.
  EXPECT_TRUE(SplitPage(written).song.ends_with(expected + "\"}}"));
}

}  // namespace
