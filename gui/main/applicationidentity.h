#pragma once

// Names and version of the GUI program on the application object. They address the
// settings store, so they are set before any window or setting exists.
void setApplicationIdentity();
