#pragma once

#include "Playback/QPlaybackPlayerControl.h"

/// The thin progress bar of the mini players: the record player's bar, read through Value(). GUI thread.
class QMiniPlayerControl : public Ambrel::QPlaybackPlayerControl
{
    Q_OBJECT
public:
    using Ambrel::QPlaybackPlayerControl::QPlaybackPlayerControl;

    float Value() const { return GetValue(); }
};
