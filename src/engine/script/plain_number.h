#pragma once
// Numbers printed without a display format, the Czech way: the shortest
// decimal that reads back as the same value, with a decimal comma and no
// digit groups ("799851,81", "0,000123", "100000000000000000000"); an
// exponent only below 1e-6 or from 1e21 on ("1E+21", "-1,5E-08", as the
// Czech locale writes it). Arithmetic noise beyond the fifteen digits a
// double surely holds is rounded away: 0.1 + 0.2 prints as "0,3".

#include <QString>

namespace sestava::script {

QString plainNumber(double value);
// A float prints as the shortest decimal of the float itself (0.1f as "0,1").
QString plainNumber(float value);

// "∞", "-∞" and "NaN", as Czech texts write them.
QString nonFiniteNumber(double value);

} // namespace sestava::script
