#pragma once

#include "Common/Export.h"

#include <QByteArray>

/// The per-installation value, kept in "code.dat": the key that every masked setting and password is bound to.
/// Callable from any thread.
class AMBREL_EXPORT PCValue
{
public:
    /// The default until the settings give another.
    static constexpr char kDefaultValue[] = "Rk7fW2pXc9LmT4zHb1QvN6sYd3Ge";

    /// The value of every installation that has no 20-byte file. Set it before the first Load.
    static void SetDefaultValue(const QByteArray& text);
    static QByteArray DefaultValue();

    PCValue() = default;
    PCValue(const PCValue& other);
    PCValue& operator=(const PCValue& other);

    /// Reads the file, the first time only. Without a 20-byte file it takes the default and saves that; a file that
    /// merely cannot be opened is left alone.
    void Load();
    /// Writes the value, if there is one yet. False, and logged, if the file cannot be written.
    bool Save();
    /// Takes the default, whatever the old value was, and saves it.
    bool Reset(const QByteArray& oldValue);

    /// As Base64 text.
    QByteArray GetValue() const;
    bool IsInit();

private:
    QByteArray RandValue();

    QByteArray m_value;
    bool m_bInit = false;
};

/// The process's value; EncCommonAPI reads this one.
extern PCValue g_pcValue;
