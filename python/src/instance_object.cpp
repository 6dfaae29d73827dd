/*
 * Makes problem instances for Python from files, a random generator or a graph in the caller's own
 * terms, and lets Python ask about them. A maker fills a fresh sPyInstance and returns it only
 * when every step has succeeded, so a failed call hands out nothing half made. Reading and
 * generating run with the interpreter lock released and report by code; from_Graph works on Python
 * objects and keeps the lock. Inside, vertices are ids from 0, and to_Point turns them into the
 * names Python sees. The path and write helpers near the end also serve other bindings.
 */
#include "instance_object.h"

#include "compressor/solution_compressor.h"
#include "foundation/file_access.h"
#include "multirobot/grid_benchmark.h"
#include "multirobot/instance_file.h"
#include "picture_calls.h"
#include "python_errors.h"

#include <pybind11/stl.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace py = pybind11;

namespace sMovra
{
namespace python
{

namespace
{

// The holder type bind_Instance gives to class_: C++ and Python share ownership of one object
// instead of copying it.
typedef std::shared_ptr<sPyInstance> sInstanceHandle;

// The path is turned into a string before the lock is released, since that calls into Python. The
// code and error then carry the outcome to the raise, which needs the lock again.
sInstanceHandle from_File(const py::object& path)
{
    const std::string file = sPath_Of(path);
    auto result = std::make_shared<sPyInstance>();
    sReadError error;
    sInt_32 code;
    {
        py::gil_scoped_release release;
        code = sRead_InstanceFile(file, result->m_grid, error);
    }
    if (code != 0)
    {
        raise_GridReadError(file, error, code);
    }
    result->m_name = sFile_Name(file);
    return result;
}

// The map, the scenario and the import each release the lock in a scope of their own, so that a
// failure can raise between them. A map failure names the map file; the two later stages name the
// scenario file.
sInstanceHandle from_MovingAI(const py::object& map_path, const py::object& scenario_path,
                              const std::optional<int>& agents)
{
    const std::string map_file = sPath_Of(map_path), scenario_file = sPath_Of(scenario_path);
    // Refused before either file is read. There is no upper limit here: the count goes to
    // sImport_GridBenchmark as it is.
    if (agents && *agents < 0)
    {
        raise_ValueError("agents must be at least 0");
    }
    auto result = std::make_shared<sPyInstance>();
    sGridReadError error;
    sGridMap map;
    std::vector<sScenarioAgent> scenario;
    int code;
    {
        py::gil_scoped_release release;
        code = map.from_File(map_file, error);
    }
    if (code != 0)
    {
        raise_GridReadError(map_file, error, code);
    }
    {
        py::gil_scoped_release release;
        code = sRead_Scenario(scenario_file, scenario, error);
    }
    if (code != 0)
    {
        raise_GridReadError(scenario_file, error, code);
    }
    // This tests whether a number was given, not its value: None takes every agent of the
    // scenario, while 0 takes none.
    const int count = agents ? *agents : static_cast<int>(scenario.size());
    {
        py::gil_scoped_release release;
        code = sImport_GridBenchmark(map, scenario, count, result->m_grid, error);
    }
    if (code != 0)
    {
        raise_GridReadError(scenario_file, error, code);
    }
    result->m_name = sFile_Name(scenario_file) + " (" + std::to_string(count) + " agents)";
    return result;
}

sInstanceHandle make_Grid(sInt_32 width, sInt_32 height, double blocked, sInt_32 robots, sUInt_64 seed)
{
    // Written as a negated range so that NaN is refused too: every comparison with NaN is false,
    // and a test for "below 0 or above 1" would let it pass.
    if (!(blocked >= 0.0 && blocked <= 1.0))
    {
        raise_ValueError("blocked must be a share from 0 to 1, got " + std::to_string(blocked));
    }
    auto result = std::make_shared<sPyInstance>();
    sInt_32 code;
    {
        py::gil_scoped_release release;
        code = sGenerate_GridInstance(width, height, blocked, robots, seed, result->m_grid);
    }
    if (code != 0)
    {
        raise_ArgumentStatus("grid " + std::to_string(width) + " x " + std::to_string(height), code);
    }
    // For example "grid-32x32-seed1". The blocked share and the robot count are left out, so
    // instances that differ only in those carry the same name.
    result->m_name = "grid-" + std::to_string(width) + "x" + std::to_string(height) + "-seed" + std::to_string(seed);
    return result;
}

/* ---- from_graph ---- */

// The caller's vertices, numbered in the order they are first named.
class sVertexNames
{
public:
    // Returns the id of a known label or gives a new one the next free id. Edges (a, b) and (b, c)
    // number a, b, c as 0, 1, 2. Labels are compared as Python dict keys, so they must be
    // hashable, and 1 and 1.0 are one vertex, kept under the label that came first.
    sInt_32 intern(py::handle label)
    {
        if (m_ids.contains(label))
        {
            return m_ids[label].cast<sInt_32>();
        }
        // The length has to be taken before the append: it is then the index at which the label
        // will stand, which keeps m_labels[id] the inverse of m_ids.
        const sInt_32 id = static_cast<sInt_32>(py::len(m_labels));
        m_ids[label] = id;
        m_labels.append(label);
        return id;
    }
    sInt_32 get_Count() const { return static_cast<sInt_32>(py::len(m_labels)); }
    const py::list& get_Labels() const { return m_labels; }

private:
    py::dict m_ids;
    py::list m_labels;
};

// Uses repr, so messages tell the string '1' from the number 1. It runs Python code and needs the
// lock.
std::string show(py::handle label)
{
    return py::repr(label).cast<std::string>();
}

// The edges as id pairs; loops and repeated edges are refused, as the readers do.
std::vector<std::pair<sInt_32, sInt_32>> read_Edges(const py::iterable& edges, sVertexNames& names)
{
    std::vector<std::pair<sInt_32, sInt_32>> result;
    // Holds each pair with the smaller id first, so that (2, 5) and (5, 2) count as the same edge.
    std::set<std::pair<sInt_32, sInt_32>> seen;
    for (py::handle edge : edges)
    {
        // The edge's index from 0: every edge before it was either appended to result or ended the
        // call.
        const std::string where = "edge " + std::to_string(result.size());
        py::tuple ends;
        try
        {
            // Any iterable converts, so a list [u, v] serves as well as a tuple. Something that
            // cannot be iterated makes Python raise, and that error is replaced by one that says
            // which edge is at fault.
            ends = py::tuple(py::reinterpret_borrow<py::object>(edge));
        }
        catch (py::error_already_set&)
        {
            raise_ValueError(where + " is not a pair of vertices: " + show(edge));
        }
        if (ends.size() != 2)
        {
            raise_ValueError(where + " is not a pair of vertices: " + show(edge));
        }
        // The two declarations are evaluated in order, so when both ends are new the first gets
        // the lower id.
        const sInt_32 u = names.intern(ends[0]), v = names.intern(ends[1]);
        // Ids are compared rather than labels, so two labels that Python holds equal make a loop
        // as well.
        if (u == v)
        {
            raise_ValueError(where + " is a loop at " + show(ends[0]));
        }
        if (!seen.insert({std::min(u, v), std::max(u, v)}).second)
        {
            raise_ValueError(where + " repeats the edge " + show(edge));
        }
        // Keeps the caller's direction and order; the sorted form serves only the test for
        // repeats.
        result.emplace_back(u, v);
    }
    return result;
}

// Robot r + 1 stands on entry r; two robots on one vertex are refused.
std::vector<sInt_32> read_Locations(const py::iterable& vertices, const char* kind, sVertexNames& names)
{
    std::vector<sInt_32> locations;
    // Fresh for each call, so starts are compared with starts and goals with goals: one robot may
    // start where another ends.
    std::map<sInt_32, size_t> robot_On;
    for (py::handle vertex : vertices)
    {
        // A vertex that no edge names gets a new id here and becomes an isolated vertex of the
        // graph.
        const sInt_32 id = names.intern(vertex);
        // emplace leaves an existing entry alone, so on a clash placed.first still holds the
        // earlier robot. Starts a, b, a report "robots 1 and 3 start on the same vertex 'a'"; kind
        // supplies the verb.
        const auto placed = robot_On.emplace(id, locations.size() + 1);
        if (!placed.second)
        {
            raise_ValueError("robots " + std::to_string(placed.first->second) + " and " +
                             std::to_string(locations.size() + 1) + " " + kind + " on the same vertex " +
                             show(vertex));
        }
        locations.push_back(id);
    }
    return locations;
}

// Follows the labels, so entry i belongs to vertex id i. All vertices have to be named before this
// runs. Entries of the mapping for vertices outside the graph are never looked up.
std::vector<std::array<double, 2>> read_Positions(const py::object& positions, const py::list& labels)
{
    std::vector<std::array<double, 2>> result;
    for (py::handle label : labels)
    {
        py::object position;
        try
        {
            // The lookup happens on this assignment, inside the try, so a missing key becomes a
            // ValueError that names the vertex.
            position = positions[label];
        }
        catch (py::error_already_set&)
        {
            raise_ValueError("positions has no entry for the vertex " + show(label));
        }
        std::array<double, 2> point;
        try
        {
            // Two kinds of failure end in the catch below: indexing that Python refuses and values
            // that do not convert to double. Entries after the second are ignored.
            point = {position[py::int_(0)].cast<double>(), position[py::int_(1)].cast<double>()};
        }
        catch (std::exception&)
        {
            raise_ValueError("the position of the vertex " + show(label) + " is not (x, y): " + show(position));
        }
        // An infinite or NaN value would turn into nan coordinates in sDrawingFrame.
        if (!std::isfinite(point[0]) || !std::isfinite(point[1]))
        {
            raise_ValueError("the position of the vertex " + show(label) + " is not finite: " + show(position));
        }
        result.push_back(point);
    }
    return result;
}

sInstanceHandle from_Graph(const py::iterable& edges, const py::iterable& starts, const py::iterable& goals,
                           const py::object& positions)
{
    // One numbering is shared by the three reads below, and their order decides the ids. Moving
    // one would renumber the vertices and change what is written by id, such as the instance file.
    sVertexNames names;
    const std::vector<std::pair<sInt_32, sInt_32>> edge_list = read_Edges(edges, names);
    const std::vector<sInt_32> start_list = read_Locations(starts, "start", names);
    const std::vector<sInt_32> goal_list = read_Locations(goals, "end", names);
    // Checked once both lists are read; the arrangements below need a start and a goal for each
    // robot.
    if (start_list.size() != goal_list.size())
    {
        raise_ValueError(std::to_string(start_list.size()) + " starts but " + std::to_string(goal_list.size()) +
                         " goals");
    }
    auto result = std::make_shared<sPyInstance>();
    sMultirobotInstance& instance = result->m_grid.m_instance;
    // There are no cells here: m_vertex_Cells stays unfilled, and to_Point names the vertices by
    // m_labels instead.
    result->m_grid.m_width = result->m_grid.m_height = 0;
    // The count is final only now, since starts and goals may have added vertices. All of them
    // must exist before an edge refers to them by id.
    instance.m_environment.add_Vertices(names.get_Count());
    for (const auto& edge : edge_list)
    {
        instance.m_environment.add_Edge(edge.first, edge.second);
    }
    instance.m_initial_arrangement = sMake_Arrangement(names.get_Count(), start_list);
    instance.m_goal_arrangement = sMake_Arrangement(names.get_Count(), goal_list);
    // Without positions m_positions stays empty, which the positions property reports as None.
    if (!positions.is_none())
    {
        result->m_positions = read_Positions(positions, names.get_Labels());
    }
    result->m_labels = names.get_Labels();
    result->m_name = "graph";
    return result;
}

/* ---- what an instance tells ---- */

py::list robot_Points(const sPyInstance& instance, const sRobotArrangement& arrangement)
{
    py::list points;
    // Robots count from 1 while the list counts from 0, so robot r is found at points[r - 1].
    for (sInt_32 robot = 1; robot <= arrangement.get_RobotCount(); ++robot)
    {
        points.append(instance.to_Point(arrangement.get_RobotLocation(robot)));
    }
    return points;
}

// Both ends pass through to_Point, so a graph from from_graph gives its edges back in the caller's
// own labels.
py::list edge_Points(const sPyInstance& instance)
{
    py::list edges;
    for (const sEdge& edge : instance.get_Instance().m_environment.m_Edges)
    {
        edges.append(py::make_tuple(instance.to_Point(edge.m_arc_vu.m_target->m_id),
                                    instance.to_Point(edge.m_arc_uv.m_target->m_id)));
    }
    return edges;
}

// Gives, for instance, "<movra.Instance graph: 2 robots, 5 vertices, 4 edges>"; a grid adds its
// size, such as ", 32 x 32 grid", before the bracket.
std::string describe(const sPyInstance& instance)
{
    const sMultirobotInstance& problem = instance.get_Instance();
    std::string text = "<movra.Instance " + instance.m_name + ": " + std::to_string(instance.get_RobotCount()) +
                       " robots, " + std::to_string(problem.m_environment.get_VertexCount()) + " vertices, " +
                       std::to_string(problem.m_environment.get_EdgeCount()) + " edges";
    if (instance.is_Grid())
    {
        text += ", " + std::to_string(instance.m_grid.m_width) + " x " + std::to_string(instance.m_grid.m_height) +
                " grid";
    }
    return text + ">";
}

py::object optional_Size(const sPyInstance& instance, sInt_32 size)
{
    // Both branches are wrapped as py::object because the conditional operator needs one common
    // type.
    return instance.is_Grid() ? py::object(py::int_(size)) : py::object(py::none());
}

} // namespace

// Tries three namings in order: the cell on a grid, the caller's label, else the bare id. The id
// must lie in 0 ... vertex count - 1, as the cell table is indexed without a check. It makes
// Python objects, so the lock must be held.
py::object sPyInstance::to_Point(sInt_32 vertex) const
{
    if (is_Grid())
    {
        const sGridCell& cell = m_grid.m_vertex_Cells[vertex];
        return py::make_tuple(cell.m_column, cell.m_row);
    }
    if (!m_labels.is_none())
    {
        // m_labels may be None, so it is taken as a list only after the test above. The caller
        // gets back the very object passed to from_graph.
        return py::reinterpret_borrow<py::list>(m_labels)[vertex];
    }
    return py::int_(vertex);
}

// os.fsdecode takes str, bytes and path objects such as pathlib.Path, and raises TypeError for
// anything else. Call it with the lock held.
std::string sPath_Of(const py::object& path)
{
    return py::module_::import("os").attr("fsdecode")(path).cast<std::string>();
}

// Runs write on the decoded path without the lock, so write must not touch Python objects. It
// returns 0 for success; any other code raises an error that is given the file but not the code.
void sWrite_File(const py::object& path, const std::function<sInt_32(const std::string&)>& write)
{
    const std::string file = sPath_Of(path);
    sInt_32 code;
    {
        py::gil_scoped_release release;
        code = write(file);
    }
    if (code != 0)
    {
        raise_WriteError(file);
    }
}

void bind_Instance(py::module_& module)
{
    // The holder must stay sInstanceHandle: the makers return it, and bind_Exchange reopens this
    // class with the same holder type.
    py::class_<sPyInstance, sInstanceHandle> instance(
        module, "Instance",
        "A multi-robot path-planning problem: an undirected graph, where the robots start and where they "
        "must end.\n\n"
        "Make one with Instance.from_file, Instance.from_movingai, Instance.grid or Instance.from_graph. "
        "Vertices are named as the instance knows them: (column, row) on a grid, the caller's own vertices "
        "for from_graph, vertex ids otherwise. Instances do not change once made.");

    instance.def_static("from_file", &from_File, py::arg("path"),
                        "Read an instance file of the toolkit (as `mrp generate` and `mrp import` write them).\n\n"
                        "Raises FileNotFoundError or OSError when the file cannot be read, ValueError naming "
                        "the file when it is malformed.");
    instance.def_static("from_movingai", &from_MovingAI, py::arg("map"), py::arg("scen"),
                        py::arg("agents") = py::none(),
                        "Import a grid map and the first `agents` agents of a scenario file of the community's "
                        "benchmark (all of them when agents is None), on the 4-connected grid of the passable "
                        "cells.\n\nRaises OSError for a file that cannot be read, ValueError as "
                        "\"FILE:LINE: reason\" for a malformed one.");
    instance.def_static("grid", &make_Grid, py::arg("width") = 32, py::arg("height") = 32,
                        py::arg("blocked") = 0.1, py::arg("robots") = 10, py::arg("seed") = 1,
                        "A random 4-connected grid instance, the same as `mrp generate` makes from the same "
                        "arguments: a share `blocked` of the cells blocked, the largest region of free cells "
                        "kept, `robots` robots with distinct random starts and goals.\n\n"
                        "Raises ValueError for a share outside 0 ... 1, RuntimeError when the robots do not "
                        "fit.");
    instance.def_static("from_graph", &from_Graph, py::arg("edges"), py::arg("starts"), py::arg("goals"),
                        py::arg("positions") = py::none(),
                        "An instance on any undirected graph, such as a roadmap.\n\n"
                        "edges: any iterable of vertex pairs, e.g. a networkx graph's edges(); vertices are any "
                        "hashable values. starts, goals: robot 1's vertex first. Vertices are numbered in the "
                        "order they are first named (edges, then starts, then goals). positions: optional "
                        "mapping from vertex to (x, y), for pictures (y grows upwards).\n\n"
                        "Raises ValueError for a loop, a repeated edge, two robots on one vertex, or as many "
                        "starts as goals missing.");

    // Only m_grid is handed to the writer, so the name, labels and positions do not reach the
    // file.
    instance.def("to_file", [](const sPyInstance& self, const py::object& path) {
        sWrite_File(path, [&](const std::string& file) { return sWrite_InstanceFile(file, self.m_grid); });
    }, py::arg("path"), "Write the instance file that Instance.from_file and mrp read (vertex ids, not labels).");
    instance.def("lower_bound", [](const sPyInstance& self) {
        // The calculation reads C++ data only. The result is turned into a Python object after the
        // lambda returns, when the lock is held again.
        py::gil_scoped_release release;
        const sMultirobotInstance& instance = self.get_Instance();
        return sMultirobotSolutionCompressor::calc_MakespanLowerBound(
            instance.m_initial_arrangement, instance.m_goal_arrangement, instance.m_environment);
    }, "The largest distance of a robot from its goal: no plan has a smaller makespan.");
    // A null plan asks for the instance alone; the HTML page and the notebook picture below do the
    // same.
    instance.def("to_svg", [](const sPyInstance& self) { return sDraw_Svg(self, nullptr, ""); },
                 "The SVG picture `mrp render` draws of the instance. Grid instances, and from_graph instances "
                 "with positions, can be drawn; others raise ValueError.");
    instance.def("to_html", [](const sPyInstance& self) { return sDraw_Html(self, nullptr, ""); },
                 "The self-contained HTML page `mrp render` writes (grid instances only).");
    // Jupyter calls this method by name when it displays the object; on None it falls back to
    // another form, such as the text of __repr__.
    instance.def("_repr_svg_", [](const sPyInstance& self) { return sDraw_SvgIfPossible(self, nullptr, ""); },
                 "The picture for notebooks; None when the instance cannot be drawn.");
    instance.def("__repr__", &describe);

    // The one attribute Python can assign. The new value also shows in __repr__ and in the default
    // problem name of to_pddl.
    instance.def_readwrite("name", &sPyInstance::m_name, "Shown in picture titles: the file name, or how it was made.");
    instance.def_property_readonly("robot_count", &sPyInstance::get_RobotCount, "Number of robots.");
    instance.def_property_readonly("vertex_count", [](const sPyInstance& self) {
        return self.get_Instance().m_environment.get_VertexCount();
    }, "Number of vertices.");
    instance.def_property_readonly("edge_count", [](const sPyInstance& self) {
        return self.get_Instance().m_environment.get_EdgeCount();
    }, "Number of edges.");
    instance.def_property_readonly("is_grid", &sPyInstance::is_Grid, "Whether vertices are cells of a grid.");
    instance.def_property_readonly("width", [](const sPyInstance& self) {
        return optional_Size(self, self.m_grid.m_width);
    }, "Columns of the grid; None for other graphs.");
    instance.def_property_readonly("height", [](const sPyInstance& self) {
        return optional_Size(self, self.m_grid.m_height);
    }, "Rows of the grid; None for other graphs.");
    instance.def_property_readonly("starts", [](const sPyInstance& self) {
        return robot_Points(self, self.get_Instance().m_initial_arrangement);
    }, "Each robot's start, robot 1 first.");
    instance.def_property_readonly("goals", [](const sPyInstance& self) {
        return robot_Points(self, self.get_Instance().m_goal_arrangement);
    }, "Each robot's goal, robot 1 first.");
    // Built anew on each access, as are the other lists here: changing the returned list does not
    // change the instance, and a loop should fetch it once.
    instance.def_property_readonly("vertices", [](const sPyInstance& self) {
        py::list vertices;
        for (sInt_32 vertex = 0; vertex < self.get_Instance().m_environment.get_VertexCount(); ++vertex)
        {
            vertices.append(self.to_Point(vertex));
        }
        return vertices;
    }, "Every vertex, by id.");
    instance.def_property_readonly("edges", &edge_Points, "Every edge as a pair of vertices, in the graph's order.");
    // The return type is spelled out because the two branches return different types, None and a
    // list. Empty stands for not given, so a graph without vertices answers None even if a mapping
    // was passed.
    instance.def_property_readonly("positions", [](const sPyInstance& self) -> py::object {
        if (self.m_positions.empty())
        {
            return py::none();
        }
        py::list positions;
        for (const std::array<double, 2>& point : self.m_positions)
        {
            positions.append(py::make_tuple(point[0], point[1]));
        }
        return std::move(positions);
    }, "The (x, y) of each vertex by id, as given to from_graph; None without.");
}

} // namespace python
} // namespace sMovra
