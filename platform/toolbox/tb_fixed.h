// 16.16 fixed-point arithmetic.
#pragma once

#include "tb_api.h"
#include "tb_types.h"

TB_BEGIN_C
// Product rounded to the nearest; saturates at the largest magnitudes.
Fixed FixMul(Fixed a, Fixed b);
// Quotient truncated toward zero; a zero divisor gives the largest magnitude of a's sign.
Fixed FixDiv(Fixed a, Fixed b);
TB_END_C
