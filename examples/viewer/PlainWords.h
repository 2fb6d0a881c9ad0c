#pragma once

#include <QTranslator>

namespace viewer {

/// The English words for the names that the library's cell and playback buttons carry as their tool tips, such as
/// "CloseVideo" and "PtzSoundTalk". Installed on the application, it leaves every other text to the next translator.
class PlainWords : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
};

} // namespace viewer
