/*
 * Gives each message kind a fixed number and, for logs, a name. The enum and the switch in
 * MessageBusTypeName are two lists kept in step by hand: a new kind needs an entry in both. A kind
 * missing from the switch still works on the bus, but its name comes out empty and the bus's
 * failure log prints the number instead.
 */
#pragma once
// Kinds of messages on the message bus. The values are stored and exchanged as
// 32-bit integers and never renumbered.
#include <cstdint>

namespace tilefall {

// With a fixed underlying type, a cast from any int32_t is well defined, even when no enumerator
// has that value. Code that receives a stored or exchanged number must therefore expect unknown
// kinds.
enum class MessageBusType : int32_t {
  // The kind of a default-constructed Message. The bus does not treat it specially: it would reach
  // handlers subscribed to NONE.
  NONE = 0,
  FacebookLoggedIn = 1,
  FacebookLoggedOut = 2,
  LoginProcessFinished = 3,
  // The payload type must match exactly, since Message::DataAs does not convert: an int64_t posted
  // here reads back as nullptr.
  ExpIncreased = 4,        // data: int32_t experience added
  LifeChanged = 5,
  DiamondChanged = 6,
  SongRecordChanged = 7,
  TimeLifeCountDown = 8,   // data: int32_t seconds until the next life
  // The numbers 9 and 10 before this are not assigned, so values cannot be worked out from
  // position. Post a real std::string: a string literal would be stored as const char*, and
  // DataAs<std::string> would give nullptr.
  LanguageChanged = 11,    // data: std::string, the newly selected language
  UserDataChanged = 12,
  UserDataLinked = 13,
  FriendsLoaded = 14,
  FriendSongLeaderboardLoaded = 15,
  GlobalSongLeaderboardLoaded = 16,
  CompletedPostStatusShareFacebook = 17,
  CancelPostStatusShareFacebook = 18,
  PlaySongAction = 20,
  // Room events of the online battle mode.
  Evt_Room_Join_Status = 201,
  Evt_Room_MoveTo_Gameplay = 202,
  Evt_Room_Sync_Status = 203,
  Evt_Room_Error_To_Play = 204,
  Evt_Room_Ready_To_Play = 205,
  Evt_Room_Finish = 206,
  Evt_SyncBehaviorToRoom = 207,
  Evt_Room_Chat = 208,
  Evt_Kick_out = 209,
  Evt_HasError = 1000,
  Evt_Online_Disconnect = 2000,
  OnMeDieOnline = 2001,
};

// The kind's name as written above, for logs ("" for a value that is not a kind).
constexpr const char* MessageBusTypeName(MessageBusType type) {
  // There is no default label, so a compiler that warns about unhandled enumerators can point out
  // a kind added above but not here.
  switch (type) {
    case MessageBusType::NONE: return "NONE";
    case MessageBusType::FacebookLoggedIn: return "FacebookLoggedIn";
    case MessageBusType::FacebookLoggedOut: return "FacebookLoggedOut";
    case MessageBusType::LoginProcessFinished: return "LoginProcessFinished";
    case MessageBusType::ExpIncreased: return "ExpIncreased";
    case MessageBusType::LifeChanged: return "LifeChanged";
    case MessageBusType::DiamondChanged: return "DiamondChanged";
    case MessageBusType::SongRecordChanged: return "SongRecordChanged";
    case MessageBusType::TimeLifeCountDown: return "TimeLifeCountDown";
    case MessageBusType::LanguageChanged: return "LanguageChanged";
    case MessageBusType::UserDataChanged: return "UserDataChanged";
    case MessageBusType::UserDataLinked: return "UserDataLinked";
    case MessageBusType::FriendsLoaded: return "FriendsLoaded";
    case MessageBusType::FriendSongLeaderboardLoaded: return "FriendSongLeaderboardLoaded";
    case MessageBusType::GlobalSongLeaderboardLoaded: return "GlobalSongLeaderboardLoaded";
    case MessageBusType::CompletedPostStatusShareFacebook: return "CompletedPostStatusShareFacebook";
    case MessageBusType::CancelPostStatusShareFacebook: return "CancelPostStatusShareFacebook";
    case MessageBusType::PlaySongAction: return "PlaySongAction";
    case MessageBusType::Evt_Room_Join_Status: return "Evt_Room_Join_Status";
    case MessageBusType::Evt_Room_MoveTo_Gameplay: return "Evt_Room_MoveTo_Gameplay";
    case MessageBusType::Evt_Room_Sync_Status: return "Evt_Room_Sync_Status";
    case MessageBusType::Evt_Room_Error_To_Play: return "Evt_Room_Error_To_Play";
    case MessageBusType::Evt_Room_Ready_To_Play: return "Evt_Room_Ready_To_Play";
    case MessageBusType::Evt_Room_Finish: return "Evt_Room_Finish";
    case MessageBusType::Evt_SyncBehaviorToRoom: return "Evt_SyncBehaviorToRoom";
    case MessageBusType::Evt_Room_Chat: return "Evt_Room_Chat";
    case MessageBusType::Evt_Kick_out: return "Evt_Kick_out";
    case MessageBusType::Evt_HasError: return "Evt_HasError";
    case MessageBusType::Evt_Online_Disconnect: return "Evt_Online_Disconnect";
    case MessageBusType::OnMeDieOnline: return "OnMeDieOnline";
  }
  // Reached for values without a case, such as 9. The result is empty but never null, so callers
  // can build a std::string from it or read its first character without a check.
  return "";
}

}  // namespace tilefall
