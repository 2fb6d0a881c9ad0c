#pragma once

#include "Common/CharConversion.h"
#include "Common/Export.h"
#include "Common/ModuleIndex.h"
#include "Common/ModuleManager.h"
#include "Common/Paths.h"
#include "Common/QKIVUIEvent.h"
#include "Common/ResultCodes.h"
#include "ULVOLogic/DeviceTypes.h"
#include "ULVOLogic/Rights.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QMap>
#include <QPair>
#include <QRect>
#include <QSize>
#include <QString>

#include <map>
#include <string>

class QFontMetrics;
class QObject;
class QTextEdit;
class QWidget;
struct AlarmEvent;

namespace ULVOComponent {
class GroupTreeCtrl;
}

enum EN_EXCEL
{
    EN_EXCEL_NONE = 0,
    EN_EXCEL_2003 = 1,
    EN_EXCEL_LATER = 2,
};

/// The helpers that every part of the client shares, one source file to a subject. Those that touch no widget are
/// callable from any thread. An `int` result is 0 or -1 unless said otherwise; narrow text is UTF-8. Without the host
/// module that it needs, an operation gives its failure value.
class AMBREL_EXPORT QCommon
{
public:
    // Paths

    /// Joins the two with one "/".
    static QString PatchPath(QString folder, QString fileName);
    /// Creates the folders along the path, but not what follows its last separator.
    static int MakeSureDirectoryExist(const char* path);

    // Channel id texts: "device$unitType$unitIndex$channel"

    /// What could not be read is -1 afterwards.
    static int GetDevIdAndChannelId(const char* idText, int& deviceId, int& channel);
    /// Device id and channel of a text with four fields, or the device id of a bare number; otherwise zeros.
    static QPair<qint64, int> GetDevInfo(const QString& idText);
    static bool IsCameraIDBelongsDevice(const std::string& idText, qint64 deviceId);
    /// The device manager's id of a video channel; -1 if there is none.
    static qint64 GetUniqueIDByCameraID(const std::string& idText);
    static qint64 GetUniqueIDByDeviceIDAndCameraNo(qint64 deviceId, int channel, int unitType);
    /// The id text of an alarm's channel. Fails for an unknown device; leaves `idText` alone if no channel matches.
    static int TransferiUniqueID(const AlarmEvent& alarm, QString& idText);
    /// The same for an event of an access controller.
    static int TransferACSiUniqueID(const AlarmEvent& event, QString& idText);

    // Devices and channels

    /// At most 50 characters; empty for an unknown device.
    static std::string GetDeviceName(qint64 deviceId);
    /// At most 31 characters; empty if not found. The inputs of an alarm host are named as areas, by the alarm type.
    static std::string GetChannelName(qint64 deviceId, int channel, int unitType = UnitType::Video, int alarmType = -1);
    /// Both uncut. Leaves `channelName` alone if the device has no such video channel.
    static int GetDeviceNameAndChannelName(const std::string& idText, std::string& deviceName,
                                           std::string& channelName);
    /// The DeviceType, corrected for the identity terminals that report another.
    static int GetDevType(qint64 deviceId);
    static bool IsDeviceExist(qint64 deviceId);
    static bool IsDeviceOnLine(qint64 deviceId);
    static bool IsDeviceChannelOnLine(qint64 deviceId, int channel);
    /// The seconds to add to a time that the device reports, to get local time.
    static int GetDeviceUTCTime(qint64 deviceId);
    /// 1 when unknown.
    static int GetACSDevGeneration(int deviceId);
    /// Whether the client has configuration pages of its own for the type.
    static bool SupportDevCfg(int deviceType);
    /// Sets the state of the items that are checked now.
    static void SetDevTreeChecked(ULVOComponent::GroupTreeCtrl* tree, bool checked);

    // A device's web page

    /// Asks the user first. GUI thread only.
    static void GotoDeviceConfigWeb(qint64 deviceId);
    /// Empty for an unknown device.
    static std::string GetDeviceWebUrl(qint64 deviceId);
    /// Opens http and https addresses only.
    static void GotoSystemBrowser(std::string url);

    // Rights (ChannelRight, MenuRight): of the logged-in user, or of the user named

    static bool CheckChannelRight(const char* idText, long right);
    static bool CheckChannelRight(int userId, int roleId, const char* idText, long right);
    static bool CheckMenuRight(quint64 right);
    static bool CheckMenuRight(int userId, int roleId, quint64 right);

    // The module tables, which the host sets at start, before anyone reads them

    static void SetModuleNames(QMap<qint64, QString> names);
    static QMap<qint64, QString> GetModuleNames();
    static void SetModuleLogos(QMap<qint64, QString> logos);
    static QMap<qint64, QString> GetModuleLogos();
    /// The eModuleIndex that each plug-in serves, by the plug-in's name.
    static void SetMdlPluginID(std::map<std::string, int> modules);
    static std::map<std::string, int> GetMdlPluginID();

    // UI messages (UiMessage), delivered as a QKIVUIEvent

    /// Returns when the message has been handled; call it on the receiver's thread. A request to configure a device
    /// for which the client has no pages opens the device's web page instead.
    static void QtSendMessage(QObject* receiver, quint32 message, qint64 wParam = 0, qint64 lParam = 0,
                              qint64 extra = 0);
    static void QtPostMessage(QObject* receiver, quint32 message, qint64 wParam = 0, qint64 lParam = 0,
                              qint64 extra = 0);

    // Text. Whatever is cut is cut between two characters.

    /// Fills all `size` bytes: the text, cut to fit, then at least one zero.
    static void QStringToMultiChar(const QString& text, char* destination, unsigned int size);
    static void MultiCharToQString(const char* text, QString& destination);
    /// The least significant byte comes first.
    static void ConvertToIPStr(const quint32& address, char* destination, int size);
    /// The longest beginning of the text that takes at most `limit` bytes of UTF-8.
    static QString GetValidByteLenString(const QString& text, int limit);
    /// The same for the code page of narrow text, which is UTF-8 too.
    static QString GetValidByteLenStringEx(const QString& text, int limit);
    /// 0 if there is nothing but the digits 0 to 9.
    static int isDigitStr(QString text);
    /// Whether there is nothing but ordinary and ideographic spaces.
    static bool IsQStrEmpty(const QString& text);
    static bool loadStyleSheet(const QString& path, QString& styleSheet);
    /// Translated; `unused` has no effect.
    static QString GetAlarmNameByType(int alarmType, int unused = 0);

    // Fitting text to widgets

    /// A request to fit a widget and its text to each other: `TextInfo(label).MaxWidth(200).CutPos(0)`.
    struct AMBREL_EXPORT TextInfo
    {
        /// Takes text and font from the widget, which may be null.
        TextInfo(QWidget* target);

        TextInfo& Text(QString value);
        TextInfo& Font(QFont value);
        TextInfo& MaxWidth(int value);
        TextInfo& ModifySource(bool value);
        TextInfo& Preserved(int value);
        TextInfo& CutPos(int value);

        QWidget* widget;
        int preserved = 20; ///< Pixels beside the text, for padding or an icon.
        QString text;
        QFont font;
        bool modifySource = true; ///< Whether a shortened text is written back to the widget.
        int cutPos = 1;           ///< Where to shorten: negative at the left, 0 in the middle, positive at the right.
        int maxWidth = 140;
    };

    /// Replaces the middle of a text that is wider than `width` by "...".
    static void GetSuitableText(const QFontMetrics& metrics, int width, const QString& text, QString& result);
    /// Shortens the text to the widget. Here and below, a shortened text goes whole into the tooltip.
    static int FixTextByWndWidth(const TextInfo& info);
    /// Fixes the width of a widget that is too narrow to that of its text, up to the maximum.
    static int FixWndFixwidthByText(const TextInfo& info);
    /// The same for the minimum width, which never shrinks.
    static int FixWndMinwidthByText(const TextInfo& info);
    /// Keeps an edit (a QTextEditEx, usually) within `maximum` characters by dropping what was just typed.
    static void TextMaxCount(QTextEdit* edit, int maximum);

    // Pictures

    /// The size of the best JPEG encoding within `limit` bytes, or else of the worst; `quality` receives its quality.
    static int CompressImageSize(const QImage& image, const int& limit, int& quality);
    /// Shrinks the picture by tenths until it has at most `width` times `height` pixels.
    static QImage CompressImageResolutionRatio(const QImage& image, const int& width, const int& height,
                                               bool keepAspectRatio);
    static void SaveBase64ToFile(const QString& fileName, const QByteArray& base64);
    static void ReadBase64FromFile(const QString& fileName, QByteArray& base64);

    // Values in settings files; a text with another number of parts gives the empty value

    /// "left,top,right,bottom"
    static QRect StringToRect(QString text);
    /// "width,height"
    static QSize StringToSize(QString text);
    /// "red,green,blue"
    static QColor StringToColor(QString text);

    // Disks. Free space is what the user may fill, and 0 if it cannot be measured; the path need not exist yet.

    static qint64 GetDiskFreeSpaceKB(const std::string& path);
    static qint64 GetDiskFreeSpaceMB(const std::string& path);
    /// In MiB.
    static qint64 GetRemainDiskFreeSpace(const std::string& path);
    /// The mount point of the volume that holds the path.
    static std::string GetFileNameDisk(const char* path);

    // Cards and passwords

    /// Hexadecimal to decimal; "0" for anything but a 32-bit number.
    static QString CardIDToTen(QString cardNumber);
    /// Decimal to upper-case hexadecimal; "0" for anything but a 32-bit number.
    static QString CardIDToSixtenn(QString cardNumber);
    /// Whether the password is, exactly, one of the well-known ones.
    static bool CheckWeakPassword(const QString& password);

    // The Windows registry and ActiveX controls. There are none on Linux, where these report their absence.

    static EN_EXCEL checkExcelVersionIs2003();
    static bool RegistOcx(QString path);
    static bool UnRegistOcx(QString path);
    static bool IsRegistOcx(QString programId);
};
