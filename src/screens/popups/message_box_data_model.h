#pragma once
// What the message box ("Notice") shows: a message and up to two answers.
#include <any>
#include <functional>
#include <string>

namespace tilefall {

enum class PopUpStyle { NONE = 0, YES_NO = 1, OK = 2 };

struct MessageBoxDataModel {
  // The text of the single answer when none is given: this key's text.
  static constexpr const char* kOkKey = "pu_rewardloadfailed_btn_ok";

  std::string message;
  std::string messageYes;
  std::function<void()> OnYesButtonClicked;
  std::string messageNo;
  std::function<void()> OnNoButtonClicked;
  std::any p1;
  std::any p2;
  std::function<void()> action;
  PopUpStyle style = PopUpStyle::OK;

  // OK, with nothing filled in.
  MessageBoxDataModel() = default;
  // YES_NO.
  MessageBoxDataModel(std::string message, std::string yesText, std::function<void()> yesAction, std::string noText,
                      std::function<void()> noAction);
  // OK, the answer's text from kOkKey.
  MessageBoxDataModel(std::string message, std::function<void()> okAction);
  // OK.
  MessageBoxDataModel(std::string message, std::string okText, std::function<void()> okAction);
};

}  // namespace tilefall
