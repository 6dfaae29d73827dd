#ifndef MOVRA_GRAPH_BREADTH_FIRST_SEARCH_H
#define MOVRA_GRAPH_BREADTH_FIRST_SEARCH_H

// Hop distances by breadth-first search, shared by the graph's own
// shortest-path operations and the per-target distance table.

#include "foundation/definitions.h"

#include <vector>

namespace sMovra
{

// distances becomes vertex_count hop distances from the source, -1 for the
// vertices it cannot reach. for_each_neighbor(vertex, visit) calls visit with
// every neighbour id; queue is scratch space kept by the caller. With unit
// lengths each vertex is settled at its first visit.
template <typename Neighbors>
void sSearch_BreadthFirst(sInt_32 vertex_count, sInt_32 source_id, const Neighbors& for_each_neighbor,
                          std::vector<sInt_32>& queue, std::vector<sInt_32>& distances)
{
    distances.assign(vertex_count, -1);
    distances[source_id] = 0;
    queue.clear();
    queue.push_back(source_id);

    for (size_t head = 0; head < queue.size(); ++head)
    {
        const sInt_32 vertex_id = queue[head];
        const sInt_32 next_distance = distances[vertex_id] + 1;
        for_each_neighbor(vertex_id,
                          [&](sInt_32 target_id)
                          {
                              if (distances[target_id] == -1)
                              {
                                  distances[target_id] = next_distance;
                                  queue.push_back(target_id);
                              }
                          });
    }
}

} // namespace sMovra

#endif
