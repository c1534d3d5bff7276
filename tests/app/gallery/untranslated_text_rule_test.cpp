// In a language other than the table's first, a key with no text, a key not in
// the table and a key or screen text showing the English are found; the reviewed
// language-neutral keys, texts of no key and the English case itself are not.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gallery/packed_localisation.h"
#include "hand_made_case.h"

namespace tilefall::gallery::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kRule = "untranslated-text";

ShownWidget KeyLabel(std::string path, std::string text, std::string key) {
  ShownWidget widget = Label(std::move(path), {0, 0, 10, 10}, std::move(text));
  widget.label->key = std::move(key);
  return widget;
}

TEST(UntranslatedTextRuleTest, FindsTextsThePlayerCannotRead) {
  const LocalisationTable table = ParseLocalisation(
      "KEY,English,German\n"
      "btn_play,Play,Spielen\n"
      "btn_retry,Retry,\n"
      "settings_on,ON,AN\n"
      "btn_ok,OK,OK\n"
      "settings_sound,Sound,Sound\n");
  DrawnCase drawn = WindowCase({
      KeyLabel("Play", "Spielen", "btn_play"),
      KeyLabel("Retry", "Retry", "btn_retry"),       // no German text: the English shows
      KeyLabel("Gone", "btn_gone", "btn_gone"),      // not in the table
      KeyLabel("Sound", "Sound", "settings_sound"),  // German cell copied from English
      KeyLabel("Ok", "OK", "btn_ok"),                // the same word in German: reviewed
      Label("Toggle/State", {0, 0, 10, 10}, "ON"),   // a screen set the English of settings_on
      Label("Resolution", {0, 0, 10, 10}, "720 x 1280"),
  });
  drawn.language = "German";
  drawn.table = &table;
  EXPECT_THAT(Broken(drawn, kRule), ElementsAre("Retry", "Gone", "Sound", "Toggle/State"));

  drawn.language = "English";
  EXPECT_THAT(Broken(drawn, kRule), ElementsAre("Gone"));
}

TEST(UntranslatedTextRuleTest, NothingToCheckWithoutATable) {
  EXPECT_THAT(Broken(WindowCase({KeyLabel("Retry", "Retry", "btn_retry")}), kRule), IsEmpty());
}

}  // namespace
}  // namespace tilefall::gallery::testing
