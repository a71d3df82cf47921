// _vapomir: the core's record calculation over NumPy arrays. Bindings only: checking
// and calculating a record is the core's (core/record/record.h); the Python package
// broadcasts, converts and names things before it calls in here. One source file per
// concept: daily records, hourly periods, reading options, units, and the facts of the
// core's tables.
#include <pybind11/pybind11.h>

#include <string>
#include <string_view>
#include <vector>

#include "binding.h"

namespace vapomir::binding {

py::array strings_array(const std::vector<std::string>& texts)
{
    const std::vector<py::ssize_t> shape{static_cast<py::ssize_t>(texts.size())};
    py::array out(py::dtype("O"), shape);
    auto** cells = static_cast<PyObject**>(out.mutable_data());
    const py::str empty("");
    for (std::size_t i = 0; i < texts.size(); ++i) {
        py::object text = texts[i].empty() ? py::object(empty) : py::object(py::str(texts[i]));
        PyObject* old = cells[i];
        cells[i] = text.release().ptr();
        Py_XDECREF(old);
    }
    return out;
}

// The key of an output in the results.
py::str key(output_index o)
{
    const std::string_view name = output_table[static_cast<std::size_t>(o)].name;
    return {name.data(), name.size()};
}

} // namespace vapomir::binding

PYBIND11_MODULE(_vapomir, m)
{
    using namespace vapomir::binding;
    m.doc() = "The Vapomir core's record calculation over arrays (use the vapomir package).";
    bind_daily(m);
    bind_hourly(m);
    bind_facts(m);
    bind_options(m);
    bind_units(m);
}
