#pragma once

#include "Common/Export.h"

#include <QMap>
#include <QObject>

/// The answers to the security questions in "ClientConfig.xml", each kept only as its bound MD5 digest. For one
/// thread at a time; the file is never left half written.
class AMBREL_EXPORT SecurityQuestionsManager : public QObject
{
    Q_OBJECT

public:
    explicit SecurityQuestionsManager(QObject* parent = nullptr);

    /// The answers that SaveSecurityConfig writes, by question id.
    void SetSecurityQuestions(QMap<int, QString>& questions);
    /// False when the file could not be replaced.
    bool SaveSecurityConfig();
    /// Adds the stored check texts to those loaded before. False when the file cannot be read.
    bool GetSecurityConfig();
    void GetSecurityQuestions(QMap<int, QString>& out);

    /// Binds every stored check to the current per-installation value. False, with the file untouched, when it
    /// cannot be read, a check does not unmask, or the file cannot be replaced.
    static bool ReplacePCValue();

private:
    QMap<int, QString> m_pending;
    QMap<int, QString> m_loaded;
};
