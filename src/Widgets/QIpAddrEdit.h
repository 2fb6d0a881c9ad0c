#pragma once

#include "Widgets/AddressEdit.h"

/// One octet of QIpAddrEdit: 0 to 255. The focus moves on after three digits, after two that can only start a
/// larger number than 255 allows, and on "."; a typed value above 255 becomes 255.
class AMBREL_EXPORT QIpPartLineEdit : public Ambrel::AddressPartEdit
{
    Q_OBJECT
public:
    explicit QIpPartLineEdit(QWidget* parent);

protected:
    void React(const QString& text) override;
};

/// An IPv4 address in four octet editors, read and written as "a.b.c.d". The editor itself is read-only; the
/// parts take 160 x 20 pixels at its top-left corner and the creator sizes it around them.
class AMBREL_EXPORT QIpAddrEdit : public Ambrel::AddressEdit
{
    Q_OBJECT
public:
    explicit QIpAddrEdit(QWidget* parent = nullptr);
};
