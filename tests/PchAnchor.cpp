// SPDX-License-Identifier: GPL-3.0-or-later
// Gives the precompiled-header libraries of the tests a source to compile.
