// How an output range is written beside its jumpers: "0-5V", "0-10V" for a
// unipolar range, "±5V", "±10V" for a bipolar one.
#pragma once

#include <QString>

QString RangeText(bool bipolar, int span);
