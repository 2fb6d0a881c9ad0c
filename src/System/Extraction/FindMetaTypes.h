#pragma once

#include "JorvSdk/DataSearchFind.h"

#include <QMetaType>

#include <string>
#include <vector>

// What a face find's pages carry through queued signals.
Q_DECLARE_METATYPE(JorvSdk::STRUCT_MEDIAFILE_FACERECOGNITION_INFO*)
Q_DECLARE_METATYPE(std::vector<std::string>)
