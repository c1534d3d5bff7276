/*
 * Runs SummariseAnalyticsLog over a hand-written log and over the logs that the two analytics
 * services write, comparing the whole JSON text each time. The first test fixes how lines are
 * counted and parameters collected. The second sends scenes through AnalyticsHelper, then reads
 * the social and engine log files back through the same summary.
 */
#include "services/analytics/analytics_log_summary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "services/analytics/analytics_helper.h"
#include "services/analytics/engine_analytics.h"
#include "services/social/social_sdk.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

class AnalyticsLogSummaryTest : public testing::WorldTest {};

TEST_F(AnalyticsLogSummaryTest, CountsEventsPerNameWithTheParametersSeenInOrder) {
  // Six lines carry text: three have an event name, and the non-JSON line and the one without an
  // event member make the two unreadable ones. The blank line counts as neither, and the carriage
  // return does no harm. The repeated "mode" is listed once, at its first position.
  std::istringstream log(
      R"({"event":"Song start","parameters":{"Song_name":"A","mode":"Normal"},"time":1})" "\n"
      "\n"
      R"({"event":"game started","time":1.1})" "\r\n"
      "not json\n"
      R"({"event":"Song start","parameters":{"mode":"Endless","extra":3},"time":2})" "\n"
      R"({"name":"no event member"})" "\n");
  EXPECT_EQ(SummariseAnalyticsLog(log),
            R"({"events":3,"unreadableLines":2,"names":{"Song start":{"count":2,"parameters":["Song_name","mode","extra"]},)"
            R"("game started":{"count":1,"parameters":[]}}})");
}

TEST_F(AnalyticsLogSummaryTest, BothServicesLogsReadBack) {
  SocialSdk::Instance().Init(nullptr, nullptr);
  AnalyticsHelper::Instance().LogOpenScene("SongList", false);  // the social copy only
  AnalyticsHelper::Instance().LogOpenScene("Notice", false);
  AnalyticsHelper::Instance().LogOpenScene("Music_", false);    // nothing at all

  std::ifstream social(SocialSdk::AppEventLogPath());
  std::string first;
  ASSERT_TRUE(std::getline(social, first));
  const auto line = nlohmann::ordered_json::parse(first);
  EXPECT_EQ(line["event"], "fb_mobile_content_view");
  EXPECT_EQ(line["valueToSum"], 1.0);
  EXPECT_EQ(line["parameters"]["Scene name"], "SongList");
  // Rewinds past the line getline took; otherwise the summary would count one event instead of
  // two.
  social.clear();
  social.seekg(0);
  EXPECT_EQ(SummariseAnalyticsLog(social),
            R"({"events":2,"unreadableLines":0,"names":{"fb_mobile_content_view":{"count":2,"parameters":["Scene name"]}}})");

  // Of the three scenes only "Notice" reaches this log.
  std::ifstream engineLog(EngineAnalytics::LogPath());
  EXPECT_EQ(SummariseAnalyticsLog(engineLog),
            R"({"events":1,"unreadableLines":0,"names":{"Open Scene":{"count":1,"parameters":["Scene name"]}}})");
}

}  // namespace
}  // namespace tilefall
