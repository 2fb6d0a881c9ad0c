#pragma once

/// A module of the client. Stored files hold these numbers; the host and its plug-ins have many more of their own.
enum eModuleIndex : int
{
    Module_None = -1,
    Module_Live = 0,
    Module_Playback = 6,
    Module_AccessControl = 12,
    Module_Attendance = 13,
    Module_AlarmManager = 14,
    Module_LedDisplay = 37,
    Module_Topology = 47,
    Module_DataSearch = 55,
};
