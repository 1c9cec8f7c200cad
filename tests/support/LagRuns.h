#pragma once
// The two runs of a wall's thermal lag as its script gives them, for the lag chart's tests.

#include "heat_conduction_2d/simulation/DynamicLagResults.h"

#include <cmath>

namespace lag_runs
{

/// A 1 K daily wave on the inside air (graphs 0 and 2), then on the outside air (graphs 1 and
/// 3), the other air at 0. The inside flow under the outside wave is small, 0.18 W/m, beside the
/// outside one, so its extreme lies just above the zero line, where the hour numbers are.
inline ky::heat_conduction_2d::DynamicLagResults wallRuns()
{
    ky::heat_conduction_2d::DynamicLagResults r;
    r.period_length = 86400;
    ky::heat_conduction_2d::DynamicLagSubResults runs[2];
    for (int wave = 0; wave < 2; ++wave)
    {
        ky::heat_conduction_2d::DynamicLagSubResults& sub = runs[wave];
        for (int i = 0; i <= 96; ++i)
        {
            const double phase = 2 * M_PI * i / 96.0;
            sub.in_t_samples.push_back(wave == 0 ? std::cos(phase) : 0.0);
            sub.ex_t_samples.push_back(wave == 1 ? std::cos(phase) : 0.0);
            sub.in_qr_samples.push_back(wave == 0 ? 4.1 * std::cos(phase + 0.6)
                                                  : 0.18 * std::cos(phase - 2.9));
            sub.ex_qr_samples.push_back(wave == 0 ? 0.18 * std::cos(phase - 2.9)
                                                  : -3.2 * std::cos(phase + 0.5));
        }
        sub.in_t_max = wave == 0 ? 1 : 0;
        sub.ex_t_max = wave == 1 ? 1 : 0;
        sub.in_t_max_time = sub.ex_t_max_time = 0;
        sub.in_qr_max = wave == 0 ? 4.1 : 0.18;
        sub.in_qr_max_time = (wave == 0 ? 21.7 : 11.1) * 3600;
        sub.ex_qr_min = wave == 0 ? -0.18 : -3.2;
        sub.ex_qr_min_time = (wave == 0 ? 23.1 : 22.1) * 3600;
    }
    r.sub_results = {runs[0], runs[1], runs[0], runs[1]};
    return r;
}

} // namespace lag_runs
