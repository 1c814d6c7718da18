#pragma once
// Names for keyboard and screen-reader users.

class QWidget;

// Gives every caption label ("Name:") the field beside or below it as its buddy,
// and every field, list and picture below `root` that has no accessible name one
// made from its caption or its control name, so that keyboard and screen-reader
// users reach each control by its caption.
void nameControlsForAccessibility(QWidget *root);
