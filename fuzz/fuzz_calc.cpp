// calc_eto over arbitrary snapshots: any tenths, texts, flags, method and date value.
#include <cmath>

#include "core/historical/calc.h"
#include "core/historical/presentation.h"
#include "fuzz_support.h"

// Fields are taken from the input in a fixed order, so moving, adding or dropping a read changes
// what saved inputs mean. Each outcome is then held to its own rules.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::reader in(data, size);
    vapomir::calc_inputs snapshot;
    for (auto& tenths : snapshot.par_tenths)
        tenths = in.take<std::int16_t>();
    // One byte carries five choices: bits 0 to 3 are the snapshot's switches and bit 4 narrows the
    // method. For example, 18 sets monthly and narrows the method.
    const auto flags = in.take<std::uint8_t>();
    snapshot.south = flags & 1;
    snapshot.monthly = flags & 2;
    snapshot.psychrometer = flags & 4;
    snapshot.radiation = flags & 8;
    snapshot.method = in.take<std::int16_t>();
    // The remainder keeps the sign, so abs brings it into 0 to 4: -7 gives -2, then 2.
    if (flags & 16) // mostly a real method, sometimes anything
        snapshot.method = static_cast<std::int16_t>(std::abs(snapshot.method % 5));
    (void)in.text(24); // bytes once read as the method name, skipped so saved inputs keep their meaning
    snapshot.date_value = in.take<std::int16_t>();
    snapshot.latitude_text = in.text(16);
    snapshot.altitude_text = in.text(16);

    const vapomir::calc_result r = vapomir::calc_eto(snapshot);
    switch (r.outcome) {
    case vapomir::calc_outcome::completed: {
        fuzz::require(std::isfinite(r.eto), "completed without a finite ETo");
        fuzz::require_clean_text(vapomir::eto_caption(snapshot, r), "caption");
        // Row 0 has its index checked but not its text.
        for (const auto& [row, text] : vapomir::details_cells(snapshot, r)) {
            fuzz::require(row >= 0 && row < vapomir::details_rows, "row out of the table");
            if (row != 0)
                fuzz::require_clean_text(text, "details cell");
        }
        break;
    }
    case vapomir::calc_outcome::warning: {
        using vapomir::quantity;
        // A warning must name one of these five quantities; a new kind of warning needs its
        // quantity added here.
        const auto q = r.warning.at_fault;
        fuzz::require(q == quantity::latitude || q == quantity::altitude || q == quantity::minimum_temperature ||
                          q == quantity::wet_bulb || q == quantity::sunshine,
                      "warning quantity");
        fuzz::require(!r.warning.text.empty(), "empty warning");
        fuzz::require_clean_text(r.warning.text, "warning text");
        break;
    }
    // An error only has to carry a message; its characters are not checked, unlike a warning's.
    case vapomir::calc_outcome::error:
        fuzz::require(!r.error_text.empty(), "error without a message");
        break;
    }
    return 0;
}
