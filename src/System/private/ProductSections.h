#pragma once

#include "System/ProductSettings.h"
#include "System/private/SettingsTable.h"

/// The keys of "Settings.ini". The rows point into the record given.
namespace Settings {

inline constexpr char kLanguage[] = "Language";
inline constexpr char kWhiteStyleSheet[] = "General_Skin_en_white.css";

Section SelectedLanguageAndSkin(tagProductSettings& p);
Section Consent(tagProductSettings& p);
Section Parking(tagProductSettings& p);

Section DepartmentCounter(tagProductSettings& p);
Section LiveView(tagProductSettings& p);

Section DeviceSupport(QString& supportedVersions, QString& unsupportedVersions, QString& supported);

/// Hands the key of the file, or the built-in one if it has none, to the AES functions.
void ApplyAesKey(UICommonMdl::CIniFile& file);

/// Fills all of the record but the P2P server list and the device limits.
void ReadProduct(UICommonMdl::CIniFile& file, const QString& documentFolder, tagProductSettings& p);

} // namespace Settings
