/*
 * Builds a dialog of four labelled sliders and keeps them in step with the colour settings of one
 * render port. A slider change runs through OnSliderValueChanged to SetColor, which sends all four
 * values together, so the sliders themselves hold the colour and no second copy is kept here.
 * InitDialog goes the other way and loads the sliders from the port; it moves them through the
 * same signal, so loading also leads to SetColor calls.
 */
#include "RealPlayCtrl/VideoWindow/CVideoColorAdjustCtrl.h"

#include "KWX/Render.h"
#include "VeskGUI/VeskWidgets.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>

namespace {

constexpr int kFirstUsablePort = 1;
constexpr int kLabelWidth = 120;
const QSize kSliderSize(200, 50);

struct RowNames
{
    const char* layout;
    const char* label;
    const char* text;
    const char* slider;
    int spacerWidth;
};

// The row number is also the index into `Form::sliders`, and the constructor binds brightness,
// contrast, saturation and hue to 0 to 3, so a reordered row would drive the wrong colour. The
// texts are only marked for translation here; `tr` looks them up when the form is built.
constexpr RowNames kRows[] = {
    {"horizontalLayout", "label", QT_TRANSLATE_NOOP("CVideoColorAdjustCtrl", "Brightness"), "m_sldBrightness", 20},
    {"horizontalLayout_2", "label_2", QT_TRANSLATE_NOOP("CVideoColorAdjustCtrl", "Contrast"), "m_sldContrast", 20},
    {"horizontalLayout_3", "label_3", QT_TRANSLATE_NOOP("CVideoColorAdjustCtrl", "Saturation"), "m_sldSaturation", 20},
    {"horizontalLayout_4", "label_4", QT_TRANSLATE_NOOP("CVideoColorAdjustCtrl", "Hue"), "m_sldHue", 40},
};

} // namespace

struct CVideoColorAdjustCtrl::Form
{
    explicit Form(QWidget* central)
    {
        central->setObjectName("CVideoColorAdjustCtrl");
        central->resize(400, 300);
        auto* verticalLayout = new QVBoxLayout(central);
        verticalLayout->setObjectName("verticalLayout");
        verticalLayout->setSpacing(6);
        verticalLayout->setContentsMargins(11, 11, 11, 11);
        for (std::size_t row = 0; row < std::size(kRows); ++row) {
            auto* layout = new QHBoxLayout();
            layout->setObjectName(kRows[row].layout);
            layout->setSpacing(10);
            auto* label = new QLabel(CVideoColorAdjustCtrl::tr(kRows[row].text), central);
            label->setObjectName(kRows[row].label);
            label->setMinimumWidth(kLabelWidth);
            label->setMaximumWidth(kLabelWidth);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            sliders[row] = new VeskGUI::VeskSlider(central);
            sliders[row]->setObjectName(kRows[row].slider);
            sliders[row]->setOrientation(Qt::Horizontal);
            sliders[row]->setFixedSize(kSliderSize);
            layout->addWidget(label);
            layout->addWidget(sliders[row]);
            layout->addItem(new QSpacerItem(kRows[row].spacerWidth, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
            verticalLayout->addLayout(layout);
        }
    }

    // Not owned here: the central widget is the parent of these sliders and deletes them.
    VeskGUI::VeskSlider* sliders[std::size(kRows)] = {};
};

// `m_pUi` must stay declared before the slider pointers, because members are initialised in
// declaration order and these read the finished form.
CVideoColorAdjustCtrl::CVideoColorAdjustCtrl(KWX::IRenderComponent* pRender, int nPort, QWidget* parent)
    : VeskCustomDialog(Ok | Cancel, parent)
    , m_pUi(std::make_unique<Form>(GetCentralWidget()))
    , m_pSldBrightness(m_pUi->sliders[0])
    , m_pSldContrast(m_pUi->sliders[1])
    , m_pSldSaturation(m_pUi->sliders[2])
    , m_pSldHue(m_pUi->sliders[3])
{
    SetTitle(tr("Menu Adjust"));
    SetButtonText(Ok, tr("Default"));
    SetButtonText(Cancel, tr("Quit"));
    for (VeskGUI::VeskSlider* slider : m_pUi->sliders) {
        slider->SetUponShowType();
        // Set before the signal is connected and before InitDialog sets values, which the slider
        // would otherwise clamp to its old range.
        slider->setRange(0, KWX::kMaxColour);
        slider->setPageStep(1);
        slider->setTracking(true);
        connect(slider, &QSlider::valueChanged, this, &CVideoColorAdjustCtrl::OnSliderValueChanged);
    }
    connect(this, &VeskCustomDialog::SignalOkButtonClicked, this,
            &CVideoColorAdjustCtrl::OnBnClickedBtnVideocolorAdjustDefault);
    connect(this, &VeskCustomDialog::SignalCancelButtonClicked, this, &QWidget::close);
    m_pRender = pRender;
    m_nPort = nPort;
    InitDialog();
}

// Defined here, where `Form` is complete, because `std::unique_ptr` needs the full type to delete
// it.
CVideoColorAdjustCtrl::~CVideoColorAdjustCtrl() = default;

int CVideoColorAdjustCtrl::InitDialog()
{
    if (m_nPort >= kFirstUsablePort && m_pRender) {
        EnableCtrl();
        int brightness = KWX::kNeutralColour;
        int contrast = KWX::kNeutralColour;
        int saturation = KWX::kNeutralColour;
        int hue = KWX::kNeutralColour;
        // All four are read into locals before the first slider moves: each slider that changes
        // sends a whole colour to the port, and a later read could pick that up.
        m_pRender->GetColor(m_nPort, &brightness, &contrast, &saturation, &hue);
        m_pSldBrightness->setValue(brightness);
        m_pSldContrast->setValue(contrast);
        m_pSldSaturation->setValue(saturation);
        m_pSldHue->setValue(hue);
    } else {
        SetDefualt();
        DisableCtrl();
        m_nPort = -1;
    }
    return 0;
}

void CVideoColorAdjustCtrl::EnableCtrl()
{
    for (VeskGUI::VeskSlider* slider : m_pUi->sliders)
        slider->setEnabled(true);
}

void CVideoColorAdjustCtrl::DisableCtrl()
{
    for (VeskGUI::VeskSlider* slider : m_pUi->sliders)
        slider->setEnabled(false);
}

void CVideoColorAdjustCtrl::SetDefualt()
{
    for (VeskGUI::VeskSlider* slider : m_pUi->sliders)
        slider->setValue(KWX::kNeutralColour);
}

void CVideoColorAdjustCtrl::SetColor()
{
    if (m_pRender)
        m_pRender->SetColor(m_nPort, m_pSldBrightness->value(), m_pSldContrast->value(), m_pSldSaturation->value(),
                            m_pSldHue->value());
}

void CVideoColorAdjustCtrl::OnBnClickedBtnVideocolorAdjustDefault()
{
    SetDefualt();
    // A slider that is already neutral emits nothing, so this call sends the neutral colour even
    // when no slider moved.
    SetColor();
}

void CVideoColorAdjustCtrl::OnSliderValueChanged(int)
{
    SetColor();
}

void CVideoColorAdjustCtrl::keyPressEvent(QKeyEvent* event)
{
    VeskCustomDialog::keyPressEvent(event);
    // The event lives only as long as its delivery, so a receiver must use the pointer during the
    // emission and not keep it.
    emit sgnKeyPressed(event);
}
