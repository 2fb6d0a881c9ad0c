#pragma once

#include "VeskGUI/VeskDialog.h"

#include <QImage>
#include <QPixmap>

class QComboBox;

namespace UICommonMdl {

class CutPhotoView;

/// Lets the user cut a part out of a picture: drag a frame over it, zoom with the wheel, choose what the part shows,
/// and accept. The dialog is accepted (1) by its OK button only. GUI thread only.
class CCutPhotoDlgWithZoom : public VeskGUI::VeskCustomDialog
{
    Q_OBJECT
public:
    /// What the cut part shows, for the searches that take it.
    enum PictureType
    {
        Face = 1,
        Body = 2,
        Vehicle = 3,
        Other = 4
    };

    explicit CCutPhotoDlgWithZoom(QWidget* parent = nullptr);

    /// The size of the view in which the picture is shown.
    void SetPhotoResolution(int width, int height);
    /// False, with nothing shown, when the file holds no picture.
    bool SetSrcPhoto(const QString& path);
    /// The part cut out, in the picture's own pixels: all of it until the user draws a frame.
    void SetCutRect(const QRect& rect);

    QPixmap GetCutPhoto() const;
    int GetSavePictureType() const;

private:
    CutPhotoView* m_view;
    QComboBox* m_type;
};

} // namespace UICommonMdl
