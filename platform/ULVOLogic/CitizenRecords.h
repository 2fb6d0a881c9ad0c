#pragma once

#include <string>
#include <vector>

namespace ULVOLogic {

/// One citizen ID-card record that an identity terminal stored while it was offline.
struct tagCitizenOfflineInfo
{
    /// Where one picture lies in `pictureData`. A device can give any numbers here.
    struct PicturePiece
    {
        int offset = 0;
        int length = 0;
        char reserved[8] = {};
    };

    std::string keyText; ///< Local 8-bit; names the record's picture files.
    std::string textB;   ///< Local 8-bit.
    int sex = 0;         ///< 2 for female.
    int nation = 0;
    std::string textC;                     ///< UTF-8.
    std::string textD;                     ///< Local 8-bit.
    std::string textE;                     ///< UTF-8.
    std::string textF;                     ///< UTF-8.
    unsigned int time = 0;                 ///< Seconds since 1970.
    std::vector<std::string> encodedTexts; ///< Base64.
    std::vector<std::string> plainTexts;
    /// The scene picture first, then the ID-card picture.
    std::vector<PicturePiece> pictures;
    std::vector<char> pictureData;
};

} // namespace ULVOLogic
