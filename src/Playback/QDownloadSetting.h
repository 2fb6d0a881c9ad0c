#pragma once

#include "Common/Export.h"
#include "Widgets/QDlgSkin.h"

#include <memory>

class PixmapButtonEx;

namespace Ambrel {

class Ui_QDownloadSetting;

/// Where and in which format a device record is downloaded, with the free space where it goes. The folder is shared
/// by every dialog of the process and changes only when the user confirms one. GUI thread only.
class AMBREL_EXPORT QDownloadSetting : public QDlgSkin
{
    Q_OBJECT
public:
    /// The format codes of the format box; any other code is raw.
    enum Format
    {
        Raw = 0,
        Avi = 1,
        Asf = 2,
        Mp4 = 32,
    };

    explicit QDownloadSetting(QWidget* parent = nullptr);
    ~QDownloadSetting() override;

    /// The confirmed folder, ending in "/", and format; whether to install the player; the free MiB shown.
    void GetSetting(QString& folder, int& format, bool& playerOption, int& freeMB);
    /// 0 shows "Raw Format" alone, greyed, without the player option.
    void SetPlayerMode(int mode);
    void SetRecordMode(int mode);
    void SetRecordModeLocked(int mode);
    void SetRawOnly(bool rawOnly);
    /// Shows the free space of the disk that holds the folder.
    void UpdateLeftSpace(const QString& folder);

    /// Whether the code is one of the standard container formats.
    static bool IsStandardFormat(int code);
    /// The process-wide folder; empty until the first dialog is made.
    static QString DownloadFolder();

public slots:
    void OnBtnPathClicked();
    void OnBtnOKClicked();
    void RestoreSetting();
    void OnComboxChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ApplyFormatCode(int code);
    void SelectCode(int code);
    void LockToRaw();
    int CurrentCode() const;

    std::unique_ptr<Ui_QDownloadSetting> m_ui;
    bool m_playerOption = true;
    int m_format = Raw;
    int m_freeMB = 0;
    int m_firstMode = 0;
    int m_secondMode = 2;
    std::unique_ptr<PixmapButtonEx> m_close;
};

} // namespace Ambrel
