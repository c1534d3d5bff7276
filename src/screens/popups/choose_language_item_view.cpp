/*
 * Drives one recycled row of the language list: binding finds the widgets once, then each InitUI
 * gives the row a language, its marker and its flag. A packed flag shows at once, while a
 * downloaded one arrives later through a callback that must first prove the row still waits for
 * it. A tap sets the language and announces it on the message bus; the marker moves when Refesh is
 * called with the new name.
 */
#include "screens/popups/choose_language_item_view.h"

#include <algorithm>
#include <cctype>

#include "content/asset_downloader.h"
#include "platform/debug.h"
#include "core/messaging/message_bus.h"
#include "platform/game_object.h"
#include "platform/set_shown.h"
#include "platform/render/remote_pictures.h"
#include "platform/resources.h"
#include "platform/ui/language_facts.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/widget_binding.h"
#include "platform/web/web_request.h"

namespace tilefall {
namespace {

// Every widget of a row that the view drives.
constexpr platform::WidgetPath kRowWidgets[] = {{"Name"}, {"Flag"}, {"Selected"}, {"Choose"}};

}  // namespace

// The four-iterator form makes names of different lengths unequal instead of reading past the
// shorter one. Bytes go in as unsigned char because tolower is undefined for negative values,
// which UTF-8 bytes can be where char is signed.
bool ChooseLanguageItemView::SameLanguage(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

void ChooseLanguageItemView::BindWidgets(const std::string& layoutFile, const std::string& rowPath) {
  platform::GameObject& row = gameObject();
  const platform::WidgetBinding widgets(row, layoutFile, kRowWidgets, rowPath);
  lbLanguage = widgets.Get<platform::UILabel>("Name");
  flagIcon = widgets.Get<platform::UISprite>("Flag");
  selected = widgets.Object("Selected");
  chooseLanuage = widgets.Object("Choose");
  btnChoose = row.GetComponent<platform::UIButton>();
  // Must be read before the first InitUI, while the sprite still has the template's picture.
  if (flagIcon) noFlag_ = flagIcon->spriteName();
}

void ChooseLanguageItemView::InitUI(const std::string& currLanguage, const std::string& myLanguage,
                                    const std::string& url) {
  language = myLanguage;
  // Each language by the name its own speakers read; `language` keeps the table's name.
  if (lbLanguage) lbLanguage->SetText(platform::OwnLanguageName(myLanguage));
  LanguageSelected(SameLanguage(currLanguage, myLanguage));
  // Makes a download still running for the row's earlier language fail the address check when it
  // ends, even if the new flag is packed.
  flagUrl_.clear();
  if (flagIcon) flagIcon->SetSpriteName(noFlag_);  // a recycled row shows no earlier row's flag
  if (url.find("http") != std::string::npos) {
    DownloadIcon(url);
    return;
  }
  // For the entry "fr" the file looked for is "pictures/Ensign/fr", but the sprite is given
  // "Ensign/fr". When no such picture exists the row keeps the template's.
  const std::string packed = kPackedFlagFolder + url;
  if (platform::Resources::Exists(std::string(kPictureFolder) + packed)) UpdateFlagIcon(packed);
}

void ChooseLanguageItemView::Refesh(const std::string& currLanguage) {
  LanguageSelected(SameLanguage(currLanguage, language));
}

void ChooseLanguageItemView::LanguageSelected(bool isSelected) {
  platform::SetShown(selected, isSelected);
  platform::SetShown(chooseLanuage, !isSelected);
}

void ChooseLanguageItemView::ChooseLanguageClick() {
  platform::Localization::SetLanguage(language);
  // Announces the name Localization holds after the call, not the row's own field.
  MessageBus::Annouce(MessageBusType::LanguageChanged, platform::Localization::language());
}

void ChooseLanguageItemView::DownloadIcon(const std::string& url) {
  flagUrl_ = url;
  // A failed download leaves the row without a flag.
  AssetDownloader::Instance().DownloadAndCacheAsset(
      url, 0, nullptr, nullptr,
      [row = gameObject().Weak(), this, url](const platform::WebRequest&) {
        const auto object = row.lock();
        // The object is checked before flagUrl_, because that field is read through `this`, which
        // may be gone by now.
        if (!object || object->IsDestroyed() || flagUrl_ != url) return;
        const auto& assets = AssetDownloader::db().assets;
        const auto cached = assets.find(url);
        if (cached == assets.end()) return;
        // The kept copy becomes a picture the renderer draws by name, as a packed one.
        const auto bytes = platform::ReadWholeFile(cached->second.localPath);
        // Stands when the file gives no bytes; otherwise DecodePicture has the string to fill with
        // its own reason.
        std::string error = "it cannot be read";
        auto picture = bytes ? platform::DecodePicture(*bytes, error) : nullptr;
        if (!picture) {
          Debug::LogWarning("The flag from " + url + " is not shown: " + error);
          return;
        }
        const std::string name = platform::RemotePictures::kFolder + AssetDownloader::LocalFileName(url);
        // Registered before the sprite is told the name, so the name already has a picture behind
        // it.
        platform::RemotePictures::Add(name, std::move(picture));
        UpdateFlagIcon(name);
      },
      kFlagDownloadTimeout, false);
}

void ChooseLanguageItemView::UpdateFlagIcon(const std::optional<std::string>& texture) {
  if (!texture || !flagIcon) return;
  flagIcon->SetSpriteName(*texture);
  flagIcon->SetDrawType(platform::UISprite::DrawType::Simple);
  flagIcon->SetFillAmount(1);
}

}  // namespace tilefall
