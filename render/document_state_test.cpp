/*
 * Checks the state rules through what ComposeLayers draws: trigger choices and defaults, animation
 * timing, mouth choice and self-containing sets, plus what DrawableImages covers. Each model is
 * read from XML under a root set named root, and the drawn entry names are compared.
 */
#include "render/document_state.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

DocumentModel Read(const std::string& body) {
  DocumentModel model;
  const XmlFault fault = ReadDocumentModel(
      "<SingerConfig><RootImageName>root</RootImageName>" + body + "</SingerConfig>", model);
  EXPECT_TRUE(fault.empty()) << fault.Text();
  return model;
}

// The names of the Image entries drawn, bottom first, joined by spaces.
std::string Drawn(const DocumentModel& model, const DocumentState& state) {
  std::string names;
  for (const ModelEntry* entry : ComposeLayers(model, state)) {
    // Names are joined by spaces, giving an empty string when nothing is drawn.
    names += (names.empty() ? "" : " ") + entry->name;
  }
  return names;
}

// Pictures a, b, c, ... each shown when the trigger of its own letter is on.
const char kChoices[] =
    "<Images><Set name=\"root\">"
    "<Image index=\"0\" imageName=\"a\"/><Image index=\"1\" imageName=\"b\"/>"
    "<Image index=\"2\" imageName=\"c\"/><Image index=\"3\" imageName=\"d\"/>"
    "<Image index=\"4\" imageName=\"e\"/><Image index=\"5\" imageName=\"f\"/>"
    "<Image index=\"6\" imageName=\"g\"/><Image index=\"7\" imageName=\"h\"/>"
    "<Image index=\"8\" imageName=\"always\"/></Set>"
    "<Image name=\"a\" trigger=\"A\" path=\"a.png\"/><Image name=\"b\" trigger=\"B\" "
    "path=\"b.png\"/>"
    "<Image name=\"c\" trigger=\"C\" path=\"c.png\"/><Image name=\"d\" trigger=\"D\" "
    "path=\"d.png\"/>"
    "<Image name=\"e\" trigger=\"E\" path=\"e.png\"/><Image name=\"f\" trigger=\"F\" "
    "path=\"f.png\"/>"
    "<Image name=\"g\" trigger=\"ghost\" path=\"g.png\"/><Image name=\"h\" trigger=\"\" "
    "path=\"h.png\"/><Image name=\"always\" path=\"always.png\"/></Images>"
    // Selections before the Triggers they name, and an item that names no Trigger.
    "<Triggers><Selection><Item Trigger=\"A\"/><Item Trigger=\"B\"/></Selection>"
    "<Selection><Item Trigger=\"ghost\"/><Item Trigger=\"C\"/><Item Trigger=\"D\"/>"
    "<Item Trigger=\"B\"/></Selection><Selection/>"
    "<Trigger name=\"A\"/><Trigger name=\"B\" default=\"on\"/><Trigger name=\"C\"/>"
    "<Trigger name=\"D\"/><Trigger name=\"E\" default=\"on\"/><Trigger name=\"F\" default=\"yes\"/>"
    "<Trigger name=\"E\"/></Triggers>";

TEST(DocumentState, ChoicesFollowDefaultsAndChooseAsThePageDoes) {
  const DocumentModel model = Read(kChoices);
  // The Triggers read are A, B, C, D, E, F, E. A to D sit in selections, so only E and F are
  // loose, and E appears once.
  EXPECT_EQ(model.loose_triggers, (std::vector<std::string>{"E", "F"}));
  struct Case {
    std::vector<std::string> choose;
    std::string drawn;
  };
  // B, marked default, is the choice of both selections that hold it; an item that names no
  // Trigger ("ghost") is no choice, and the entry that names it, like one with an empty trigger,
  // is always drawn. E outside the selections is on by default, F ("yes" is not "on") off.
  const Case cases[] = {
      {{}, "b e g h always"},
      {{"A"}, "a b e g h always"},  // B stays the second selection's
                                    // choice
      {{"C"}, "b c e g h always"},
      {{"D", "A"}, "a d e g h always"},
      {{"F"}, "b e f g h always"},
  };
  // Each case starts from InitialState and applies Choose in order. For D then A, D moves the
  // second selection from B at 2 to D at 1, and A moves the first from B at 1 to A at 0, so b is
  // no longer drawn.
  for (const Case& c : cases) {
    DocumentState state = InitialState(model);
    for (const std::string& name : c.choose) EXPECT_TRUE(Choose(model, state, name)) << name;
    EXPECT_EQ(Drawn(model, state), c.drawn) << testing::PrintToString(c.choose);
  }
  DocumentState state = InitialState(model);
  // The first selection is A, B with B default, giving 1. The second drops ghost, leaving C, D, B
  // with B at 2. The empty Selection gives -1.
  EXPECT_EQ(state.choices, (std::vector<long>{1, 2, -1}));
  // E is loose, so on=false switches it off and e is no longer drawn.
  EXPECT_TRUE(Choose(model, state, "E", false));
  EXPECT_EQ(Drawn(model, state), "b g h always");
  // ghost was dropped from every selection and no Trigger defines it, so nothing offers it, nor
  // nothing or the empty name.
  for (const std::string name : {"ghost", "nothing", ""}) {
    EXPECT_FALSE(Choose(model, state, name)) << name;
  }
}

TEST(DocumentState, AnimationsStepOnTheirIntervalsAndShowTheFrameLastShown) {
  // Four steps of half a second; frames at steps 1 and 3, one beyond the count, one without a
  // number. Step 0 shows the cycle's last frame.
  const DocumentModel model = Read(
      "<Images><Set name=\"root\"><Image index=\"0\" imageName=\"blink\"/>"
      "<Image index=\"1\" imageName=\"still\"/><Image index=\"2\" imageName=\"none\"/>"
      "<Image index=\"3\" imageName=\"fast\"/></Set>"
      "<Animation name=\"blink\" count=\"4\" interval=\"0.5\"><Image index=\"3\" imageName=\"s3\"/>"
      "<Image index=\"1\" imageName=\"s1\"/><Image index=\"3\" imageName=\"later\"/>"
      "<Image index=\"4\" imageName=\"beyond\"/><Image index=\"x\" imageName=\"beyond\"/>"
      "</Animation>"
      "<Animation name=\"still\" count=\"0\" interval=\"0.5\"><Image index=\"0\" imageName=\"t0\"/>"
      "<Image index=\"1\" imageName=\"t1\"/></Animation>"
      "<Animation name=\"none\" count=\"3\" interval=\"0.5\"/>"
      "<Animation name=\"fast\" count=\"33\" interval=\"0.15\"><Image index=\"0\" "
      "imageName=\"f0\"/>"
      "<Image index=\"2\" imageName=\"f2\"/></Animation>"
      "<Image name=\"s1\" path=\"s1.png\"/><Image name=\"s3\" path=\"s3.png\"/>"
      "<Image name=\"later\" path=\"later.png\"/><Image name=\"beyond\" path=\"beyond.png\"/>"
      "<Image name=\"t0\" path=\"t0.png\"/><Image name=\"t1\" path=\"t1.png\"/>"
      "<Image name=\"f0\" path=\"f0.png\"/><Image name=\"f2\" path=\"f2.png\"/></Images>");
  // blink has the frames (1, s1) and (3, s3), since 4 and x are beyond the count and the later 3
  // repeats a step. still has count 0 read as 1, so only t0 is a frame. none has no frames and
  // draws nothing.
  struct Case {
    double time;
    std::string drawn;
  };
  // 0.3 / 0.15 falls just short of 2 in doubles; the page still counts it step 2.
  const Case cases[] = {{0, "s3 t0 f0"},   {0.29, "s3 t0 f0"}, {0.3, "s3 t0 f2"},
                        {0.5, "s1 t0 f2"}, {1.2, "s1 t0 f2"},  {1.5, "s3 t0 f2"},
                        {2.1, "s3 t0 f2"}, {2.5, "s1 t0 f2"},  {33 * 0.15, "s1 t0 f0"},
                        {1e6, "s3 t0 f2"}};
  // For blink, time 1.5 gives step 3 and s3, time 2.1 gives step 4, which wraps to 0 and shows s3,
  // and time 2.5 gives step 5, which wraps to 1 and shows s1. For fast, time 0.29 gives step 1,
  // before f2, so f0 shows.
  for (const Case& c : cases) {
    DocumentState state = InitialState(model);
    // At 33 * 0.15 fast wraps to step 0 and shows f0. At 1e6 blink's step 2000000 wraps to 0 and
    // shows s3, while fast's step 6666666 leaves 6 after dividing by 33, so f2 shows.
    state.time = c.time;
    EXPECT_EQ(Drawn(model, state), c.drawn) << "at " << c.time;
  }
}

TEST(DocumentState, TheMouthReferenceDrawsThePhonemesMouthElseTheDefault) {
  const std::string entries =
      "<Image name=\"closed\" path=\"closed.png\"/><Image name=\"open\" path=\"open.png\"/>"
      "<Set name=\"wide\"><Image index=\"0\" imageName=\"open\"/>"
      "<Image index=\"1\" imageName=\"mouth\"/></Set>";
  const std::string root = "<Set name=\"root\"><Image index=\"0\" imageName=\"mouth\"/></Set>";
  struct Case {
    std::string mouths;
    std::string more_entries;
    std::optional<std::string> symbol;
    std::string drawn;
  };
  // The first Default and the first Attach of a symbol win, so the default is closed and a maps to
  // open. i maps to the wide Set, x to the mouth reference itself, and the empty symbol to
  // nothing, which names no entry.
  const std::string mouths =
      "<Mouths><Default imageName=\"closed\"/><Default imageName=\"open\"/>"
      "<Attach symbol=\"a\" imageName=\"open\"/><Attach symbol=\"a\" imageName=\"closed\"/>"
      "<Attach symbol=\"i\" imageName=\"wide\"/><Attach symbol=\"x\" imageName=\"mouth\"/>"
      "<Attach symbol=\"\" imageName=\"nothing\"/></Mouths>";
  const Case cases[] = {
      {mouths, "", std::nullopt, "closed"},
      {mouths, "", "a", "open"},
      {mouths, "", "o", "closed"},
      {mouths, "", "", ""},
      // A mouth that holds the mouth reference again is not drawn inside itself.
      {mouths, "", "i", "open"},
      // A mouth named like the reference stands for nothing, rather than for itself forever.
      {mouths, "", "x", ""},
      {"<Mouths><Attach symbol=\"a\" imageName=\"open\"/></Mouths>", "", std::nullopt, ""},
      // An entry of that name is drawn as any other entry.
      {mouths, "<Image name=\"mouth\" path=\"own.png\"/>", "a", "mouth"},
  };
  // For i, wide draws open and then reaches the mouth reference again, which leads back to wide,
  // already on the trail. For o, with no attachment, the default closed is drawn. Without a
  // Default and without a phoneme, nothing is drawn.
  for (const Case& c : cases) {
    std::string body = "<Images>";
    body.append(root).append(entries).append(c.more_entries).append("</Images>");
    const DocumentModel model = Read(body.append(c.mouths));
    DocumentState state = InitialState(model);
    state.phoneme = c.symbol;
    EXPECT_EQ(Drawn(model, state), c.drawn) << c.symbol.value_or("(none)");
  }
}

TEST(DocumentState, SetsInsideThemselvesAndUndefinedNamesDrawWhatTheyCan) {
  const DocumentModel model = Read(
      "<Images><Set name=\"root\"><Image index=\"0\" imageName=\"outer\"/>"
      "<Image index=\"1\" imageName=\"undefined\"/><Image index=\"2\" imageName=\"empty\"/></Set>"
      "<Set name=\"outer\"><Image index=\"0\" imageName=\"x\"/>"
      "<Image index=\"1\" imageName=\"inner\"/></Set>"
      "<Set name=\"inner\"><Image index=\"0\" imageName=\"outer\"/>"
      "<Image index=\"1\" imageName=\"x\"/><Image index=\"2\" imageName=\"root\"/></Set>"
      "<Image name=\"x\" path=\"x.png\"/><Image name=\"empty\"/></Images>");
  // root draws x from outer and then x again from inner. inner's outer and root are on the trail
  // and skipped, undefined has no entry, and empty has no path.
  EXPECT_EQ(Drawn(model, InitialState(model)), "x x");
  std::set<std::string> drawable;
  for (const ModelEntry* entry : DrawableImages(model)) drawable.insert(entry->name);
  EXPECT_EQ(drawable, (std::set<std::string>{"x"}));

  // rootless gets RootImageName from Read, while none has no RootImageName and draws nothing even
  // though an entry named root exists.
  const DocumentModel rootless = Read("<Images><Image name=\"root\" path=\"r.png\"/></Images>");
  EXPECT_EQ(Drawn(rootless, InitialState(rootless)), "root");
  DocumentModel none;
  ASSERT_TRUE(ReadDocumentModel("<SingerConfig><Images><Image name=\"root\" path=\"r.png\"/>"
                                "</Images></SingerConfig>",
                                none)
                  .empty());
  EXPECT_EQ(Drawn(none, InitialState(none)), "");
}

TEST(DocumentState, DrawableImagesCoverEveryTriggerFrameAndMouth) {
  const DocumentModel model = Read(
      "<Images><Set name=\"root\"><Image index=\"0\" imageName=\"off\"/>"
      "<Image index=\"1\" imageName=\"blink\"/><Image index=\"2\" imageName=\"mouth\"/></Set>"
      "<Image name=\"off\" trigger=\"T\" path=\"off.png\"/>"
      "<Animation name=\"blink\" count=\"3\" interval=\"1\"><Image index=\"0\" imageName=\"b0\"/>"
      "<Image index=\"2\" imageName=\"b2\"/><Image index=\"3\" imageName=\"beyond\"/></Animation>"
      "<Image name=\"b0\" path=\"b0.png\"/><Image name=\"b2\" path=\"b2.png\"/>"
      "<Image name=\"beyond\" path=\"beyond.png\"/><Image name=\"m\" path=\"m.png\"/>"
      "<Image name=\"d\" path=\"d.png\"/><Image name=\"unused\" path=\"unused.png\"/></Images>"
      "<Triggers><Trigger name=\"T\"/><Trigger name=\"U\" default=\"on\"/></Triggers>"
      "<Mouths><Default imageName=\"d\"/><Attach symbol=\"a\" imageName=\"m\"/>"
      "<Attach symbol=\"b\" imageName=\"mouth\"/></Mouths>");
  std::set<std::string> drawable;
  for (const ModelEntry* entry : DrawableImages(model)) drawable.insert(entry->name);
  // off counts although its trigger T is off by default. blink gives b0 and b2 but not beyond,
  // since index 3 is past its count of 3. The mouth reference gives d and m, and unused is reached
  // by nothing.
  EXPECT_EQ(drawable, (std::set<std::string>{"off", "b0", "b2", "m", "d"}));
}

}  // namespace
