#pragma once

#include <QPair>
#include <QString>
#include <QVector>

/// The values of "Settings.ini". Documents are absolute paths, for the language in effect. The defaults are in the
/// tables of private/ProductSections.cpp.
struct tagProductSettings
{
    bool IsChinese() const { return m_strLanguageCode == QLatin1String("zh_cn"); }

    int m_iLanguageCount = 0;
    int m_iCurrentLanguage = 0;  ///< The entry of the language table in effect, from 1.
    int m_iSelectedLanguage = 0; ///< The entry for the next start.
    QVector<QString> m_vecLanguageNames;
    QString m_strLanguageCode;
    QString m_strStyleSheetFile; ///< A resource path.
    QString m_strHelpFile;
    int m_iAutoStreamType = 0; ///< With m_iAutoSwitch: a double click also switches the cell's stream type.
    int m_iAutoSwitch = 0;
    int m_iDevLimitNum1 = 0;
    int m_iDevLimitNum2 = 0;
    int m_iDevLimitNum3 = 0;
    int m_iDevLimitNum4 = 0;
    int m_iShowIVSBtn = 0;
    QString m_strP2PServer;
    QString m_strCloudServer;
    int m_iServerCount = 0;
    QVector<QPair<QString, QString>> m_vecServerList; ///< P2P server and IP server; empty until QSystem::LoadConfing.
    bool m_bAbroad = false;
    bool m_bAC = false;
    QString m_strSkin;         ///< The skin in effect.
    QString m_strSelectedSkin; ///< The skin for the next start.
    bool m_bEnableDevconfigLog = false;
    int m_iMaxDepId = 0;
    QString m_strAttInstruct;
    QString m_strAttIntruduction;
    QString m_strAcsInstruct;
    QString m_strAcsIntruduction;
    QString m_strVisitorInstruct;
    QString m_strMonitorInstruct;
    QString m_strSpeedIntruduction;
    QString m_strLedDisplayInstruct;
    QString m_strParkingIntruduction;
    QString m_strPerimeterIntruduction;
    int m_iPlanState = 0;        ///< Usage reports: -1 undecided, 0 declined, 1 joined.
    int m_iLicenseAgreement = 0; ///< Accepted: 0 nothing, 1 the licence, 2 the privacy policy too.
    QString m_strLicenseAgreementFile;
    QString m_strOpenSourceStatementFile;
    QString m_strUserPrivacyFile;
    QString m_strUserExperienceFile;
    QString m_strReleaseNote;
    int m_iParkingMode = 0;
    int m_iParkingRepeatFilterTime = 0;
    int m_iVideoScale = 0;
    QString m_strArchivePassword; ///< Of backup archives. Never log it.
};
