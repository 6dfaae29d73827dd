# The regular benchmark set, sourced by the benchmark scripts: MAP:N,N,...
# for the first N agents of MAP-random-K.scen.
regular_targets="random-32-32-10:50,100,200,400 empty-32-32:100,200,400 room-32-32-4:50,100,200
                 maze-32-32-2:25,50,100 warehouse-10-20-10-2-1:100,200,400 random-64-64-10:100,500,1000
                 den312d:100,300,500"
