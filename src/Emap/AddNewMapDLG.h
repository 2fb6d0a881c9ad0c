#pragma once

#include "VeskGUI/VeskDialog.h"

class QGridLayout;
class QLabel;
class QVBoxLayout;

namespace UICommonMdl {
class VeskLineEditEx;
}

namespace Ambrel {

class QLineEditWithDirButton;

/// The form of the new map dialog.
struct Ui_AddNewMapDLG
{
    QVBoxLayout* verticalLayout;
    QGridLayout* gridLayout;
    QLabel* label;
    UICommonMdl::VeskLineEditEx* lineEdit;
    QLabel* label_2;
    QLineEditWithDirButton* lineEdit_2;

    void setupUi(QWidget* widget);
    void retranslateUi(QWidget* widget);
};

/// Asks for the name and the picture of a map, or of a new area in area mode. It is accepted only with a name and a
/// picture that loads. GUI thread only; run it modally.
class AddNewMapDLG : public VeskGUI::VeskCustomDialog
{
    Q_OBJECT

public:
    static constexpr int kNameBytes = 31;

    /// Edits a map's name and picture; the whole name is selected.
    AddNewMapDLG(const QString& mapName, const QString& imagePath, QWidget* parent = nullptr);
    explicit AddNewMapDLG(QWidget* parent = nullptr);
    ~AddNewMapDLG() override;

    void SetAddAreaMode();
    const QString& getMapName() const { return m_mapName; }
    const QString& getImage() const { return m_image; }
    Ui_AddNewMapDLG& form() { return m_ui; }

protected:
    void Init();

private slots:
    void OnAccept();
    void OnNameEdited(const QString& text);

private:
    Ui_AddNewMapDLG m_ui;
    QString m_mapName;
    QString m_image;
    bool m_areaMode = false;
};

} // namespace Ambrel
