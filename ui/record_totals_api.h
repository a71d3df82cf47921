#pragma once
// ETo totals by period and the chart's thinning to one minimum-maximum pair per pixel
// column, as the record window uses them: the core's own declarations, not copies.
#include "core/models/chart_decimation.h"
#include "core/models/period_totals.h"
