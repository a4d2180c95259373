// The threaded build with no helper Workers (Threads 1): emscripten starts main once every
// Worker of its pool has loaded, and counts that down per Worker, so an empty pool would keep
// it waiting for ever. A stand-in Worker that has loaded at once ends the wait.
if (!ENVIRONMENT_IS_PTHREAD && !PThread.unusedWorkers.length) {
  var tavrikStandIn = {}, tavrikLoad = PThread.loadWasmModuleToWorker;
  PThread.unusedWorkers.push(tavrikStandIn);
  PThread.loadWasmModuleToWorker = function (worker, loaded) {
    if (worker !== tavrikStandIn) return tavrikLoad(worker, loaded);
    PThread.unusedWorkers.splice(PThread.unusedWorkers.indexOf(worker), 1);
    PThread.loadWasmModuleToWorker = tavrikLoad;
    loaded(worker);
  };
}
