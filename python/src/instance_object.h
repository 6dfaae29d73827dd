#ifndef MOVRA_PYTHON_INSTANCE_OBJECT_H
#define MOVRA_PYTHON_INSTANCE_OBJECT_H

// What a movra.Instance holds, and its binding. Instances do not change once
// made (only their name may), so long calls read them without the GIL.

#include "foundation/definitions.h"
#include "multirobot/grid_instance_generator.h"

#include <pybind11/pybind11.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace sMovra
{
namespace python
{

struct sPyInstance
{
    // m_grid.m_width is 0 for an instance without cells.
    sGridInstance m_grid;
    // Shown in picture titles: the file's name, or how the instance was made.
    std::string m_name;
    // Per vertex, for pictures of general graphs; empty when none were given.
    std::vector<std::array<double, 2>> m_positions;
    // from_graph: list of the caller's vertices by id; None otherwise.
    pybind11::object m_labels = pybind11::none();

    const sMultirobotInstance& get_Instance() const { return m_grid.m_instance; }
    bool is_Grid() const { return m_grid.m_width > 0; }
    sInt_32 get_RobotCount() const { return get_Instance().m_initial_arrangement.get_RobotCount(); }
    // A vertex as the caller knows it: (column, row) on a grid, the caller's
    // own vertex for from_graph, else the vertex id.
    pybind11::object to_Point(sInt_32 vertex) const;
};

// The path named by a str or os.PathLike argument.
std::string sPath_Of(const pybind11::object& path);
// Calls write(file) without the GIL; a nonzero status raises OSError naming the file.
void sWrite_File(const pybind11::object& path, const std::function<sInt_32(const std::string&)>& write);

void bind_Instance(pybind11::module_& module);

} // namespace python
} // namespace sMovra

#endif
