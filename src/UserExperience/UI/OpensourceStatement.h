#pragma once

#include "VeskGUI/VeskDialog.h"

#include <memory>

struct Ui_OpensourceStatement;

/// Shows the open-source statement. Run modally on the GUI thread.
class OpensourceStatement : public VeskGUI::VeskDialog
{
    Q_OBJECT

public:
    explicit OpensourceStatement(QWidget* parent);
    ~OpensourceStatement() override;

public slots:
    void OnCloseBtmClicked() override;

private:
    std::unique_ptr<Ui_OpensourceStatement> ui;
};
