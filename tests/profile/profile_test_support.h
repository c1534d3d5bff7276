#pragma once
// A world with what the profile managers lean on: a fixed device identifier, the
// scenes they open registered, scene openings recorded, and helpers to read and
// write the encrypted profile file and to count delivered bus messages.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/files/file_utilities.h"
#include "core/game_manager.h"
#include "core/messaging/message_bus.h"
#include "core/navigation/scene_manager.h"
#include "platform/scene.h"
#include "platform/screen_stack/screen_controller.h"
#include "profile/profile_helper.h"
#include "support/run_request_recorder.h"
#include "support/world_fixture.h"

namespace tilefall::testing {

class ProfileWorldTest : public WorldTest {
 protected:
  static constexpr const char* kDevice = "device-under-test";

  void SetUp() override {
    WorldTest::SetUp();
    GameManager::GetSeams().deviceId = [] { return std::string(kDevice); };
    for (Scenes scene : {Scenes::Music_, Scenes::FirstLoad, Scenes::Rate1, Scenes::Finish}) {
      const std::string name = GetSceneName(scene);
      platform::SceneRegistry::Instance().Register(
          name, [name](platform::Scene& s) { s.CreateObject(name)->AddComponent<platform::ScreenController>(); });
    }
    RunRequestRecorder::Register(GetSceneName(Scenes::OnManager), &requestedSong);
    SceneManager::GetSeams().reportOpenScene = [this](const std::string& name, bool) { opened.push_back(name); };
  }

  // What start-up does for the profile.
  ProfileHelper& StartProfile() {
    ProfileHelper& profile = ProfileHelper::Instance();
    profile.Initialize();
    profile.InitializeUserData();
    return profile;
  }

  std::string ProfilePath() const { return dataDir() + "/" + ProfileHelper::USER_DATA_FILE; }
  void WriteProfileText(const std::string& text) {
    FileUtilities::SaveFileWithPassword(text, ProfilePath(), GameManager::ENCRYPTION_KEY(), true);
  }
  std::optional<std::string> ReadProfileText() const {
    return FileUtilities::LoadFileWithPassword(ProfilePath(), GameManager::ENCRYPTION_KEY(), true);
  }
  // The profile as stored now (null when there is no readable file).
  std::shared_ptr<UserDataModel> StoredProfile() const {
    const auto text = ReadProfileText();
    return text ? ProfileHelper::ParseUserDataModel(*text) : nullptr;
  }
  // Files of the data directory whose name starts with `prefix`.
  std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
  }

  // Counts deliveries of a message kind from now on.
  void CountMessages(MessageBusType type) {
    delivered[type] = 0;
    MessageBus::Instance().Subscribe(type, MessageHandler(this, static_cast<int>(type),
                                                          [this, type](const Message&) { ++delivered[type]; }));
  }

  std::vector<std::string> opened;  // scene and popup names in opening order
  std::shared_ptr<SongDataModel> requestedSong;  // the song the last run was opened with
  std::map<MessageBusType, int> delivered;
};

}  // namespace tilefall::testing
