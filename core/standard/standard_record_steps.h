#pragma once
// Inside the core only: how a standard record is checked and its readings chosen, and
// run_standard in its two steps, for a caller that works out the record's terms itself
// (a block of records, with vector routines) between them.
#include <cstdint>

#include "core/standard/standard_chain.h"
#include "core/standard/standard_record.h"

namespace vapomir {

// Checks the record's ranges and fills out.inputs; false when the record is refused.
bool begin_standard(const standard_station& station, const all_readings& readings, const reading_options& opt,
                    standard_outcome& out);
// Chooses the humidity, radiation and wind, then calculates, with the terms of out.inputs.
void end_standard(std::int16_t method, const all_readings& readings, const reading_options& opt,
                  const standard::detail::terms& terms, standard_outcome& out);

// What the choice of readings noted for a details column.
struct reading_choice {
    bool rh_used = false, sunshine_used = false;
};
// Each rule of a standard record, written once over a collector of reasons (reasons.h):
// the station and readings within range and fitting together, then into `in`; and the
// humidity, radiation and wind chosen into `in`. False when the record is refused.
template <class Reasons>
bool accept_readings(const standard_station& station, const all_readings& readings, const reading_options& opt,
                     standard::inputs& in, Reasons& why);
template <class Reasons>
bool choose_readings(const all_readings& readings, const reading_options& opt, const standard::detail::terms& terms,
                     standard::inputs& in, Reasons& why, reading_choice& choice);

// Once the readings are chosen, the limits of the day's sky on the radiation they give:
// sunshine up to the day length N (a little above it is taken as N), measured radiation
// up to the radiation at the top of the atmosphere Ra. Left to the chain, with its own
// reasons, when it refuses the record first. False when the record is refused.
template <class Reasons>
bool within_sky(const method_info& method, const standard::detail::terms& terms,
                standard::inputs& in, Reasons& why);

// The same for ETo alone, without the texts. accept_standard checks the record and fills
// `in`; false when it is refused. choose_standard then chooses the humidity, radiation
// and wind into `in` and holds them to the sky's limits (within_sky); false when the
// record is refused for what it lacks or gives. Every field of `in` is set by the two,
// so it may be reused from record to record; the chain's prepare_chain and energy
// balance follow.
bool accept_standard(const standard_station& station, const all_readings& readings, const reading_options& opt,
                     standard::inputs& in);
bool choose_standard(std::int16_t method, const all_readings& readings, const reading_options& opt,
                     const standard::detail::terms& terms, standard::inputs& in);

} // namespace vapomir
