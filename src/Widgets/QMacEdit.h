#pragma once

#include "Widgets/AddressEdit.h"

/// One group of QMacEdit: two hexadecimal digits, turned to upper case as they are typed. The focus moves on when
/// the group is full and on ":"; Left and Right step to the neighbouring groups.
class AMBREL_EXPORT QMacLineEdit : public Ambrel::AddressPartEdit
{
    Q_OBJECT
public:
    explicit QMacLineEdit(QWidget* parent);

protected:
    void React(const QString& text) override;
};

/// A MAC address in six group editors, read and written as "AA:BB:CC:DD:EE:FF". The parts take 210 x 20 pixels at
/// its top-left corner and the creator sizes it around them.
class AMBREL_EXPORT QMacEdit : public Ambrel::AddressEdit
{
    Q_OBJECT
public:
    explicit QMacEdit(QWidget* parent = nullptr);
};
