// Shared-library wrapper of the voice effect: every exported class, plain function and kernel comes
// from spatialvoice_core, linked whole so that kernels no processing path calls are exported too.
