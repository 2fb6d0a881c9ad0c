#pragma once

#include <QString>

class QEvent;
class QLineEdit;
class QObject;
class QWidget;

namespace Ambrel {
class TextItem;
}

/// What the names of points and markers share: their label above the pin, and renaming in place. GUI thread only.
namespace Ambrel::ItemText {

/// Names typed on the map are cut to this many bytes of UTF-8.
constexpr int kNameBytes = 31;

/// Puts the name, escaped, into the label and places it centred above a pin of `pinHeight`; an empty name hides it
/// unless `keepEmpty`.
void ShowName(TextItem& label, const QString& name, int pinHeight, bool keepEmpty);

/// Opens the label's editor on the name; the watcher gets its events and `cut` runs on each edit. Null when one is
/// open already.
QLineEdit* OpenEditor(TextItem& label, const QString& name, QObject* watcher);
/// For the event filter of the watcher: true when the event is consumed. `stop(accept)` ends the edit.
template <typename Stop>
bool FilterEditor(QObject* watched, QEvent* event, Stop stop);
/// The typed text cut to kNameBytes, the cursor kept.
void CutWhileTyping(QLineEdit* edit, const QString& text);

bool IsEditorKey(QEvent* event, bool& escape);
bool LostFocus(QObject* watched, QEvent* event);

template <typename Stop>
bool FilterEditor(QObject* watched, QEvent* event, Stop stop)
{
    bool escape = false;
    if (IsEditorKey(event, escape)) {
        stop(!escape);
        return escape;
    }
    if (LostFocus(watched, event))
        stop(true);
    return false;
}

} // namespace Ambrel::ItemText
