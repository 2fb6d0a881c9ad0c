/*
 * Gives readable English for a fixed set of internal names that are looked up as translations in
 * the "QObject" context. The lookup compares the name with each table row and returns the words
 * beside it.
 */
#include "PlainWords.h"

#include <cstring>

namespace viewer {

namespace {

// Names must match the looked-up text exactly, including case and odd spellings such as
// "PlayPrew"; a corrected spelling would no longer be found.
constexpr struct
{
    const char* name;
    const char* words;
} kWords[] = {
    {"PTZ_Control", "PTZ control"},
    {"InstantReplay", "Instant replay"},
    {"CloseVideo", "Close video"},
    {"CancelBinding", "Cancel binding"},
    {"PlayFast", "Faster"},
    {"PlaySlow", "Slower"},
    {"OneFramePlay", "Next frame"},
    {"OneFrameBack", "Previous frame"},
    {"PlayVolume", "Volume"},
    {"RecordList", "Record list"},
    {"PlayNext", "Next recording"},
    {"PlayPrew", "Previous recording"},
    {"PtzLeftUp", "Turn up and left"},
    {"PtzUp", "Turn up"},
    {"PtzRightUp", "Turn up and right"},
    {"PtzLeft", "Turn left"},
    {"PtzRight", "Turn right"},
    {"PtzLeftDown", "Turn down and left"},
    {"PtzDown", "Turn down"},
    {"PtzRightDown", "Turn down and right"},
    {"Ptz3DSite", "Point and zoom"},
    {"PtzSoundTalk", "Talk"},
    {"StreamType", "Stream"},
    {"Audio1", "Sound 1"},
    {"Audio2", "Sound 2"},
};

} // namespace

QString PlainWords::translate(const char* context, const char* sourceText, const char*, int) const
{
    if (!context || !sourceText || std::strcmp(context, "QObject") != 0)
        return {};
    for (const auto& entry : kWords) {
        if (std::strcmp(entry.name, sourceText) == 0)
            return QString::fromLatin1(entry.words);
    }
    // A null string is Qt's sign for "no translation here".
    return {};
}

} // namespace viewer
