#pragma once

#include "UICommonMdl/Skin.h"

#include <gtest/gtest.h>

/// Fails a test in which the code asked for a picture that the skin lacks.
class MissingPictureListener : public testing::EmptyTestEventListener
{
    void OnTestEnd(const testing::TestInfo&) override
    {
        for (const QString& path : UICommonMdl::Skin::TakeMissingPictures())
            ADD_FAILURE() << "No row of assets/skins/pictures draws " << path.toStdString();
    }
};
