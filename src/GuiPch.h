// SPDX-License-Identifier: GPL-3.0-or-later
// Precompiled for the window library and the window tests: the core's headers and the widgets
// most windows use.
#pragma once
#include "CorePch.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
