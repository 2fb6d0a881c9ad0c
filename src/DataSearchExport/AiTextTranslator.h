#pragma once

#include "Common/Export.h"

#include <QObject>

#include <string>

namespace Ambrel {

/// Turns the attribute codes of intelligent records, a time stamp and a picture path into the texts of export cells.
/// Fixed texts are translated in this class's context; colour, glasses, emotion and bag texts come from the
/// attribute dictionary in the client's language (empty for a language it has no texts in). Results are UTF-8. Keeps
/// no state: any thread, one instance per export.
class AMBREL_EXPORT AiTextTranslator : public QObject
{
    Q_OBJECT

public:
    AiTextTranslator();
    ~AiTextTranslator() override;

    std::string TransGender(int gender);
    std::string TransAgeGroup(int age);
    std::string TransGlasses(int glasses);
    std::string TransMask(int mask);
    std::string TransEmotion(int emotion);
    std::string TransBeard(int beard);
    /// Seconds since 1970 UTC, of which only the low 32 bits count, as local "yyyy-MM-dd hh:mm:ss".
    std::string TransTimestamp(qint64 seconds);
    /// The text after the last "/"; a backslash is an ordinary character.
    std::string TransFileName(const std::string& path);
    std::string TransCoat(int coat);
    std::string TransCoatColor(int color);
    std::string TransTrousers(int trousers);
    std::string TransTrousersColor(int color);
    /// Code 2 means no hat and 3 a hat, the reverse of the mask and beard codes.
    std::string TransHat(int hat);
    std::string TransBag(int bag);
    /// Empty for a type without a name.
    std::string TransPersonType(qint64 type);
};

} // namespace Ambrel
